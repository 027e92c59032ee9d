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
  var asked = new URLSearchParams(window.location.search).get("q");
  var spelled = { "\u00df": "ss", "\u00e6": "ae", "\u0153": "oe", "\u00f8": "o",
    "\u0142": "l", "\u0111": "d", "\u00f0": "d", "\u00fe": "th", "\u0131": "i" };
  function words(text) {
    return text.toLowerCase().normalize("NFD").replace(/[\u0300-\u036f]/g, "")
      .replace(/[\u00df\u00e6\u0153\u00f8\u0142\u0111\u00f0\u00fe\u0131]/g,
        function (c) { return spelled[c]; })
      .split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  }
  function filterBox() {
    var box = document.createElement("input");
    box.type = "search";
    box.placeholder = "Filter names";
    box.setAttribute("aria-label", "Filter names");
    var filterLine = document.createElement("div");
    filterLine.className = "filter";
    filterLine.appendChild(box);
    count.parentNode.insertBefore(filterLine, count);
    count.setAttribute("aria-live", "polite");
    if (asked) box.value = asked;
    return box;
  }
  if (count.dataset.search) return searchEveryone();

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

  var box = filterBox();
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

  // A split index: the page shows its own lines while the box is empty; words typed
  // show the matching people of the whole index, from the search file (loaded on first
  // use as a script, which works from file:// too), the first 200 at once and 200 more
  // at each press of a button under them.
  function searchEveryone() {
    var box = filterBox();
    var own = document.querySelectorAll("ul.index, section.no-surname, nav.parts");
    var found = document.createElement("ul");
    found.className = "index found";
    found.hidden = true;
    var more = document.createElement("button");
    more.type = "button";
    more.className = "more";
    more.textContent = "Show more";
    more.hidden = true;
    var bar = document.querySelector("nav.letters");
    bar.parentNode.insertBefore(more, bar.nextSibling);
    bar.parentNode.insertBefore(found, more);
    var total = count.textContent, prefix = count.dataset.prefix;
    var lines = null, loading = false, hits = [], listed = 0;
    function load() {
      if (loading) return;
      loading = true;
      window.pedsiteSearch = function (carrier) {
        var text = carrier.toString();
        lines = text.slice(text.indexOf("\n") + 1, text.lastIndexOf("*/")).split("\n");
        lines.pop();
        search();
      };
      var script = document.createElement("script");
      script.src = count.dataset.search;
      script.onerror = function () { count.textContent = "The search file could not be read"; };
      document.head.appendChild(script);
    }
    function pageOf(id) {
      var hash = 0x811c9dc5;
      for (var i = 0; i < id.length; i++) hash = Math.imul(hash ^ id.charCodeAt(i), 16777619) >>> 0;
      var hex = ("0000000" + hash.toString(16)).slice(-8);
      return "people/" + hex[0] + "/" + hex.slice(1, 3) + "/" + id + ".html#" + id;
    }
    function unescaped(field) {
      return field.indexOf("\\") < 0 ? field : field.replace(/\\(?:u([0-9a-f]{4})|(.))/g,
        function (all, unit, c) { return unit ? String.fromCharCode(parseInt(unit, 16)) : c; });
    }
    function lineOf(fields) {
      fields = fields.map(unescaped);
      var li = document.createElement("li"), a = document.createElement("a");
      a.href = pageOf(fields[3]);
      a.textContent = fields[1];
      li.appendChild(a);
      if (fields[2]) {
        var small = document.createElement("small");
        small.textContent = fields[2];
        li.append(" ", small);
      }
      if (fields[4]) {
        var spot = fields[4].split("."), chart = document.createElement("a");
        chart.href = prefix + "_" + ("00" + spot[0]).slice(-Math.max(3, spot[0].length)) +
          ".html#p01n" + ("0" + spot[1]).slice(-2);
        chart.textContent = "chart " + spot[0];
        li.append(" ", chart);
      }
      return li;
    }
    function listMore() {
      var stop = Math.min(hits.length, listed + 200), part = document.createDocumentFragment();
      for (; listed < stop; listed++) part.appendChild(lineOf(lines[hits[listed]].split("\t")));
      found.appendChild(part);
      more.hidden = listed >= hits.length;
    }
    function search() {
      var wanted = words(box.value);
      var searching = wanted.length > 0;
      Array.prototype.forEach.call(own, function (part) { part.hidden = searching; });
      found.hidden = !searching;
      found.textContent = "";
      hits = [];
      listed = 0;
      more.hidden = true;
      if (!searching) {
        count.textContent = total;
        return;
      }
      if (!lines) return load();
      // A word matches where it begins the line or follows a blank before the first tab.
      var spaced = wanted.map(function (word) { return " " + word; });
      for (var i = 0; i < lines.length; i++) {
        var line = lines[i], key = line.indexOf("\t"), k = 0;
        while (k < wanted.length) {
          var at = line.indexOf(spaced[k]);
          if (!line.startsWith(wanted[k]) && (at < 0 || at > key)) break;
          k++;
        }
        if (k === wanted.length) hits.push(i);
      }
      count.textContent = hits.length.toLocaleString("en-US") + " of " + total;
      listMore();
    }
    // A letter shows the page's own lines again.
    bar.addEventListener("click", function () {
      if (box.value) {
        box.value = "";
        search();
      }
    });
    box.addEventListener("focus", load);
    box.addEventListener("input", search);
    more.addEventListener("click", listMore);
    if (box.value) search();
  }
})();
</script>
)";

}  // namespace site
