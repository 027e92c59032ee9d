// Opens an index of everyone split into pages (pedsite's of a large site, or that of
// bench/make_index_site) in headless Chromium and checks it as a reader meets it: every
// page within the bound, every person on exactly one page and in the search file once,
// in the index's order; without JavaScript the first page is a plain index whose letters
// lead to the pages that hold the first surname under each; with it a letter clicked
// lands there, and words typed show, within a second of the keystroke (timed in the
// page, the first answer with the loading of the search file), only lines that match
// (every word typed begins a word of the name, the years or another name, case and
// accents ignored), the first 200 of them in the index's order, each as his line on his
// index page (the same name, years and links), and how many match.
//   node split_index_check.mjs CHROMIUM INDEX_FOLDER WHAT MIN_LINES QUERY...
// Prints one "ok"/"not ok" line per check and ends with status 1 if any failed.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, report, withBrowser, landingSettled } from './browser_session.mjs';
import { foldedWords } from './filter_rule.mjs';

const [chromiumArg, dirArg, what, minLines, ...queries] = process.argv.slice(2);
const [chromiumPath, dir] = [resolve(chromiumArg), resolve(dirArg)];
const PAGE_BYTES = 1000000;
const ANSWER_MS = 1000;
const SHOWN_AT_ONCE = 200;
const WIDE = { width: 900, height: 700 };

const decode = (s) =>
  s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
const initialOf = (name) => {
  const first = foldedWords(name)[0] ?? '';
  return /^[a-z]/.test(first) ? first[0].toUpperCase() : '#';
};

// The lines of every index page: id, text as shown, the words the filter reads.
const pages = readdirSync(dir).filter((file) => /^ped_ndx(_[^.]+)?\.html$/.test(file));
const byId = new Map();
let repeated = 0;
for (const page of pages) {
  const text = readFileSync(join(dir, page), 'utf8');
  const noSurname = text.indexOf('<h2');
  const pattern = /\n<li(?: id="([^"]*)")?(?: data-names="([^"]*)")?>(<a href="[^"#]*#([^"]*)">([^<]*)<\/a>(?: <small>([^<]*)<\/small>)?[^\n]*)<\/li>/g;
  for (const match of text.matchAll(pattern)) {
    const name = decode(match[5]);
    const shown = match[6] ? `${name} ${decode(match[6])}` : name;
    const search = match[2] ? `${shown} ${decode(match[2])}` : shown;
    if (byId.has(match[4])) repeated++;
    byId.set(match[4], { page, anchor: match[1], name, shown, search, html: match[3], noSurname: noSurname >= 0 && match.index > noSurname });
  }
}
// The search file, in the index's order.
const searchText = readFileSync(join(dir, 'ped_ndx.js'), 'utf8');
const order = searchText.split('\n').slice(1, -2).map((line) => line.split('\t')[3]);

check(pages.length > 1, `${what}: the index is split into pages`, `${pages.length} pages`);
const largest = Math.max(...pages.map((page) => statSync(join(dir, page)).size));
check(largest <= PAGE_BYTES, `${what}: no index page passes ${PAGE_BYTES} bytes`, `${largest}`);
check(byId.size >= Number(minLines), `${what}: the index has ${minLines} lines or more`, `${byId.size}`);
check(
  repeated === 0 && order.length === byId.size && order.every((id) => byId.has(id)),
  `${what}: every person stands on one page once, and once in the search file`,
  `${repeated} repeated, ${order.length} in the search file, ${byId.size} on the pages`,
);
// Each page holds a run of the index's order.
const runs = new Map();
let breaks = 0;
order.forEach((id, i) => {
  const page = byId.get(id)?.page;
  if (i > 0 && page !== byId.get(order[i - 1])?.page && runs.has(page)) breaks++;
  runs.set(page, true);
});
check(breaks === 0, `${what}: every page holds a run of the index's order`, `${breaks} breaks`);

// The first line under each initial, in the index's order.
const firstUnder = new Map();
for (const id of order) {
  const line = byId.get(id);
  const letter = line.noSurname ? 'no surname' : initialOf(line.name);
  if (!firstUnder.has(letter)) firstUnder.set(letter, line);
}
const lines = order.map((id) => byId.get(id));
const folded = lines.map((line) => foldedWords(line.search));
const expectedOf = (query) => {
  const wanted = foldedWords(query);
  return lines.filter((line, i) => wanted.every((w) => folded[i].some((word) => word.startsWith(w))));
};
const url = (page) => pathToFileURL(join(dir, page)).href;

await withBrowser(chromiumPath, { javaScriptEnabled: false, viewport: WIDE }, async (page) => {
  await page.goto(url('ped_ndx.html'));
  check((await page.locator('.filter').count()) === 0, `${what}: without JavaScript the page is the plain index`);
  const bar = await page.locator('nav.letters a').evaluateAll((links) => links.map((a) => [a.textContent, a.getAttribute('href')]));
  check(
    JSON.stringify(bar.map(([letter]) => letter)) === JSON.stringify([...firstUnder.keys()]),
    `${what}: the bar holds the initials in order`,
    bar.map(([letter]) => letter).join(' '),
  );
  const wrong = bar.filter(([letter, href]) => {
    const [file, anchor] = href.split('#');
    const first = firstUnder.get(letter);
    const anchored = anchor === 'no-surname' ? first : [...byId.values()].find((line) => line.page === file && line.anchor === anchor);
    return !first || first.page !== file || anchored !== first;
  });
  check(wrong.length === 0, `${what}: every letter leads to the page and the line of its first surname`, JSON.stringify(wrong));
  // A site's front door has the same letters, leading to the same pages.
  if (existsSync(join(dir, 'index.html'))) {
    await page.goto(url('index.html'));
    const door = await page.locator('nav.letters a').evaluateAll((links) => links.map((a) => [a.textContent, a.getAttribute('href')]));
    const letters = bar.filter(([letter]) => letter !== 'no surname');
    check(JSON.stringify(door) === JSON.stringify(letters), `${what}: the front door's letters lead to the same pages`, JSON.stringify(door));
  }
});

const timedSearch = (page, query) =>
  page.evaluate(async (q) => {
    const box = document.querySelector('.filter input');
    const count = document.querySelector('p.count');
    const start = performance.now();
    box.focus();
    box.value = q;
    box.dispatchEvent(new Event('input', { bubbles: true }));
    while (!count.textContent.includes(' of ') && performance.now() - start < 20000) {
      await new Promise((done) => setTimeout(done, 5));
    }
    await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const ms = performance.now() - start;
    const shown = [...document.querySelectorAll('ul.index')]
      .filter((ul) => !ul.hidden && !ul.closest('[hidden]'))
      .flatMap((ul) => [...ul.children].filter((li) => !li.hidden))
      .map((li) => li.innerHTML);
    return { ms, shown, count: count.textContent };
  }, query);

await withBrowser(chromiumPath, { viewport: WIDE }, async (page) => {
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url('ped_ndx.html'));
  const total = lines.length.toLocaleString('en-US');
  for (const [n, query] of queries.entries()) {
    const answer = await timedSearch(page, query);
    const expected = expectedOf(query);
    const count = `${expected.length.toLocaleString('en-US')} of ${total} people`;
    // Each found line as the person's line on his index page: name, years, links.
    const wanted = expected.slice(0, SHOWN_AT_ONCE).map((line) => line.html);
    check(
      JSON.stringify(answer.shown) === JSON.stringify(wanted) && answer.count === count,
      `${what}: "${query}" shows only lines that match, the first ${SHOWN_AT_ONCE} of the ${expected.length}, as their index lines`,
      `${answer.shown.length} shown, count "${answer.count}", wanted "${count}"`,
    );
    check(answer.ms < ANSWER_MS,
      `${what}: "${query}" answers within a second${n === 0 ? ', the search file loaded first' : ''} (${answer.ms.toFixed(0)} ms)`);
  }
  // More of a long answer at the press of the button.
  const expected = expectedOf(queries[0]);
  if (expected.length > SHOWN_AT_ONCE) {
    await page.locator('.filter input').fill(queries[0]);
    await page.locator('button.more').click();
    const shown = await page.locator('ul.found li').count();
    check(shown === Math.min(expected.length, 2 * SHOWN_AT_ONCE), `${what}: "Show more" lists 200 more`, `${shown}`);
  }
  // An empty box shows the page's own lines again.
  await page.locator('.filter input').fill('');
  const own = await page.locator('ul.index:not(.found) li:visible').count();
  check(own > 0 && (await page.locator('ul.found li').count()) === 0, `${what}: an empty box shows the page's own lines`);
  // A letter leads to its page, where its first surname stands at the top.
  for (const letter of [...firstUnder.keys()].filter((l) => l !== 'no surname').slice(-3)) {
    await page.goto(url('ped_ndx.html'));
    await page.locator('nav.letters a', { hasText: new RegExp(`^${letter === '#' ? '#' : letter}$`) }).click();
    await page.waitForURL((at) => at.hash.startsWith('#letter-'));
    await landingSettled(page);
    const landed = await page.evaluate(() => {
      const target = document.getElementById(location.hash.slice(1));
      return { page: location.pathname.split('/').pop(), text: target?.textContent.replace(/ chart \d+$/, ''), top: target?.getBoundingClientRect().top };
    });
    const first = firstUnder.get(letter);
    check(landed.page === first.page && landed.text === first.shown && Math.abs(landed.top) <= 2,
      `${what}: the letter ${letter} leads to ${first.page}, its first surname at the top`, JSON.stringify(landed));
  }
  // The front door's search arrives as ?q=.
  const query = queries[0];
  await page.goto(`${url('ped_ndx.html')}?q=${encodeURIComponent(query)}`);
  await page.waitForFunction(() => document.querySelector('p.count').textContent.includes(' of '));
  check((await page.locator('ul.found li').count()) === Math.min(expectedOf(query).length, SHOWN_AT_ONCE),
    `${what}: ?q=${query} opens the index searched`);
  check(errors.length === 0, `${what}: the script runs without an error`, errors.join('; '));
});
process.exit(report());
