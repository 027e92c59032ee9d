// The filter script of the index of everyone (see index_script.h). The lines it
// filters are the <li> of the lists "ul.index", each one line of 1.5em (the
// stylesheet's height of a line) wherever they do not wrap.
#include "site/pages/index/index_script.h"

namespace site {

const char* const kIndexScript = R"(<script>
(function () {
  "use strict";
  var lists = document.querySelectorAll("ul.index");
  var count = document.querySelector("p.count");
  if (!lists.length || !count) return;
  var spelled = { "\u00df": "ss", "\u00e6": "ae", "\u0153": "oe", "\u00f8": "o",
    "\u0142": "l", "\u0111": "d", "\u00f0": "d", "\u00fe": "th", "\u0131": "i" };
  function words(text) {
    return text.toLowerCase().normalize("NFD").replace(/[\u0300-\u036f]/g, "")
      .replace(/[\u00df\u00e6\u0153\u00f8\u0142\u0111\u00f0\u00fe\u0131]/g,
        function (c) { return spelled[c]; })
      .split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  }

  // Every list is a block that the browser lays out only near the screen (where the
  // browser tells when it does, contentvisibilityautostatechange). While it is not
  // laid out it keeps the height it had when it last was, or, once a filter has
  // changed what it shows, the height of the lines it shows (1.5em each, as long as
  // they do not wrap); once it is laid out again it takes its own height.
  var blocks = [], entries = [], sections = [];
  var skipping = "oncontentvisibilityautostatechange" in lists[0];
  Array.prototype.forEach.call(lists, function (ul) {
    var block = { ul: ul, lines: ul.children.length, shown: ul.children.length, entries: [],
      dirty: false, seen: false, laidOut: true };
    ul.blockIndex = blocks.length;
    blocks.push(block);
    var section = ul.closest("section");
    if (section && sections.indexOf(section) < 0) sections.push(section);
    Array.prototype.forEach.call(ul.children, function (li) {
      var years = li.querySelector("small");
      var text = li.firstChild.textContent + (years ? " " + years.textContent : "") +
        (li.dataset.names ? " " + li.dataset.names : "");
      var entry = { li: li, key: " " + words(text).join(" "), show: true, section: section };
      block.entries.push(entry);
      entries.push(entry);
    });
    if (!skipping) return;
    ul.addEventListener("contentvisibilityautostatechange", function (event) {
      block.laidOut = !event.skipped;
      if (block.laidOut) ul.style.height = "";
    });
    ul.style.height = 1.5 * block.lines + "em";
    ul.style.contentVisibility = "auto";
  });

  // A filter decides at once which lines show and how high every block is that is
  // not laid out; the lines of the blocks on the screen or within a screen of it are
  // shown or hidden at once (and those laid out take their own height again), the
  // others in slices of 20 ms after it (or as soon as they come that near). While
  // slices remain the first list carries the attribute data-pending.
  var pendingMark = lists[0];
  function applyBlock(block) {
    if (!block.dirty) return;
    block.dirty = false;
    block.entries.forEach(function (entry) {
      if (entry.li.hidden === entry.show) entry.li.hidden = !entry.show;
    });
  }
  var queue = [], timer = 0;
  function applyQueued() {
    timer = 0;
    var start = performance.now();
    while (queue.length && performance.now() - start < 20) applyBlock(queue.shift());
    if (queue.length) timer = setTimeout(applyQueued, 0);
    else delete pendingMark.dataset.pending;
  }
  if ("IntersectionObserver" in window) {
    var watcher = new IntersectionObserver(function (changes) {
      changes.forEach(function (change) {
        var block = blocks[change.target.blockIndex];
        block.seen = change.isIntersecting;
        if (block.seen) applyBlock(block);
      });
    }, { rootMargin: "100% 0px" });
    blocks.forEach(function (block) { watcher.observe(block.ul); });
  }

  var box = document.createElement("input");
  box.type = "search";
  box.placeholder = "Filter names";
  box.setAttribute("aria-label", "Filter names");
  var filterLine = document.createElement("div");
  filterLine.className = "filter";
  filterLine.appendChild(box);
  count.parentNode.insertBefore(filterLine, count);
  count.setAttribute("aria-live", "polite");
  var total = entries.length.toLocaleString("en-US");

  function filter() {
    var wanted = words(box.value), shown = 0;
    var sectionShown = sections.map(function () { return 0; });
    blocks.forEach(function (block) {
      var height = block.lines;
      block.entries.forEach(function (entry) {
        var show = true;
        for (var k = 0; k < wanted.length && show; k++) {
          show = entry.key.indexOf(" " + wanted[k]) >= 0;
        }
        if (entry.show !== show) {
          entry.show = show;
          block.dirty = true;
        }
        if (show) {
          shown++;
          if (entry.section) sectionShown[sections.indexOf(entry.section)]++;
        } else {
          height--;
        }
      });
      if (block.shown !== height) {
        block.shown = height;
        if (skipping) block.ul.style.height = 1.5 * height + "em";
      }
    });
    sections.forEach(function (section, i) { section.hidden = sectionShown[i] === 0; });
    count.textContent = (wanted.length ? shown.toLocaleString("en-US") + " of " : "") + total +
      (entries.length === 1 ? " person" : " people");
    if (timer) clearTimeout(timer);
    // The blocks on the screen or within a screen of it, where they stand now that
    // every block that changed has the height of its lines.
    blocks.forEach(function (block) {
      var rect = block.ul.getBoundingClientRect();
      block.seen = rect.bottom > -window.innerHeight && rect.top < 2 * window.innerHeight;
    });
    queue = blocks.filter(function (block) {
      if (!block.seen) return block.dirty;
      applyBlock(block);
      if (block.laidOut) block.ul.style.height = "";
      return false;
    });
    if (queue.length) {
      pendingMark.dataset.pending = "";
      timer = setTimeout(applyQueued, 0);
    } else {
      timer = 0;
      delete pendingMark.dataset.pending;
    }
  }
  box.addEventListener("input", filter);
  // The front door's search arrives as ?q=WORDS.
  var asked = new URLSearchParams(window.location.search).get("q");
  if (asked) box.value = asked;
  // A letter shows the whole index again before the page goes to it, the lines of
  // its own block at once.
  var bar = document.querySelector("nav.letters");
  if (bar) bar.addEventListener("click", function (event) {
    if (box.value) {
      box.value = "";
      filter();
    }
    var target = event.target.hash && document.getElementById(event.target.hash.slice(1));
    var ul = target && target.closest("ul.index");
    if (ul) applyBlock(blocks[ul.blockIndex]);
  });
  filter();
})();
</script>
)";

}  // namespace site
