// Opens a whole-family site made by pedsite in headless Chromium and checks it as a
// reader meets it: a person page, the index of everyone and a chart page read on a
// 400-pixel screen without the page scrolling sideways (the chart scrolls inside its
// own box); a name on a chart leads to that person's part and a child link of his
// part to the child's; the index's script keeps its text, each letter of its bar
// lands on the first surname under it, and the filter box shows exactly the lines in
// which every word typed begins a word of the name or the years, case and accents
// ignored, leaving the lists as high as the lines they show. On the large site
// (25,000 lines or more) every filtering answers within a second, timed in the page,
// with only matching lines on the screen at that moment. The example's letters that
// code page 437 lacks (pedsite's databases are UTF-8) show on its charts, its person
// pages and its index, and the filter finds them with or without their accents.
//   node site_check.mjs CHROMIUM EXAMPLE_SITE LARGE_SITE
// Prints one "ok"/"not ok" line per check and ends with status 1 if any failed.
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, report, withBrowser, landingSettled } from './browser_session.mjs';
import { foldedWords, matches } from './filter_rule.mjs';

const [chromiumPath, exampleDir, largeDir] = process.argv.slice(2).map((a) => resolve(a));
const LARGE_LINES = 25000;
const ANSWER_MS = 1000;
const NARROW = { width: 400, height: 700 };
const WIDE = { width: 900, height: 700 };

const decode = (s) =>
  s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');

// The index lines of the page file as a reader sees them: the name, the years, the
// text the filter reads, and whether the line stands under "Without a surname".
function indexLines(dir) {
  const page = readFileSync(join(dir, 'ped_ndx.html'), 'utf8');
  const noSurname = page.indexOf('<h2 id="no-surname">');
  const lines = [];
  for (const match of page.matchAll(/\n<li[^>]*><a href="[^"]*">([^<]*)<\/a>(?: <small>([^<]*)<\/small>)?/g)) {
    const name = decode(match[1]);
    const years = match[2] ? decode(match[2]) : '';
    lines.push({ name, years, text: years ? `${name} ${years}` : name, noSurname: noSurname >= 0 && match.index > noSurname });
  }
  return lines;
}
const initialOf = (line) => {
  if (line.noSurname) return 'no surname';
  const first = foldedWords(line.name)[0] ?? '';
  return /^[a-z]/.test(first) ? first[0].toUpperCase() : '#';
};

const pageUrl = (dir, name) => pathToFileURL(join(dir, name)).href;

// How far the page scrolls sideways: 0 when it fits the window.
const sidewaysScroll = (page) =>
  page.evaluate(() => document.scrollingElement.scrollWidth - window.innerWidth);

async function checkNarrow(dir) {
  await withBrowser(chromiumPath, { viewport: NARROW }, async (page) => {
    for (const name of ['people/001.html', 'ped_ndx.html']) {
      await page.goto(pageUrl(dir, name));
      const extra = await sidewaysScroll(page);
      check(extra <= 0, `${name} reads at 400 px without scrolling sideways`, `${extra} px too wide`);
    }
    await page.goto(pageUrl(dir, 'ped_001.html'));
    const chart = await page.evaluate(() => {
      const pre = document.querySelector('pre');
      return { inner: pre.scrollWidth, box: pre.clientWidth, overflow: getComputedStyle(pre).overflowX };
    });
    const extra = await sidewaysScroll(page);
    check(
      extra <= 0 && chart.inner > chart.box && chart.overflow === 'auto',
      'at 400 px a chart keeps its width and scrolls inside its own box',
      `page ${extra} px too wide, chart ${chart.inner} px in a box of ${chart.box} px (${chart.overflow})`,
    );
  });
}

// The part the window shows at its top after following a link.
async function landedPart(page, id) {
  await page.waitForFunction((hash) => location.hash === `#${hash}`, id);
  await page
    .waitForFunction((hash) => Math.abs(document.getElementById(hash)?.getBoundingClientRect().top) <= 2, id, {
      timeout: 3000,
    })
    .catch(() => {});
  return page.evaluate((hash) => {
    const part = document.getElementById(hash);
    const top = part?.getBoundingClientRect().top;
    const maxScroll = document.scrollingElement.scrollHeight - window.innerHeight;
    return {
      isPart: part?.matches('section.person') ?? false,
      name: part?.querySelector('h2')?.textContent,
      atTop: Math.abs(top) <= 2 || (window.scrollY >= maxScroll - 1 && top >= 0 && top < window.innerHeight),
    };
  }, id);
}

// Follows the link and checks that the window shows, at its top, the part of the
// person it names.
async function followToPart(page, link, what) {
  const shown = await link.textContent();
  const id = (await link.getAttribute('href')).split('#')[1];
  await link.click();
  const part = await landedPart(page, id);
  check(part.isPart && part.name === shown && part.atTop, what, JSON.stringify({ shown, ...part }));
}

async function checkLinksToParts(dir) {
  await withBrowser(chromiumPath, { viewport: WIDE }, async (page) => {
    await page.goto(pageUrl(dir, 'ped_001.html'));
    await followToPart(page, page.locator('pre a[href^="people/"]').first(),
      'a name on the first chart leads to his part of a person page');
    await page.goto(pageUrl(dir, 'people/001.html'));
    await followToPart(page, page.locator('section.person h3 + dl dt:text-is("Children") + dd a').first(),
      'a child link of a part leads to the child');
  });
}

// The index lines the page shows now, and its count.
const shownLines = (page) =>
  page.evaluate(() => ({
    lines: [...document.querySelectorAll('ul.index li')]
      .filter((li) => !li.hidden && !li.closest('[hidden]'))
      .map((li) => li.textContent.replace(/ chart \d+$/, '')),
    count: document.querySelector('p.count')?.textContent,
  }));

// Types the query into the filter box and times, in the page, until the frame after
// the change is drawn; with the index lines on the screen at that moment.
const timedFilter = (page, query) =>
  page.evaluate(async (q) => {
    const box = document.querySelector('.filter input');
    const start = performance.now();
    box.value = q;
    box.dispatchEvent(new Event('input', { bubbles: true }));
    void document.body.offsetHeight;
    await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    const ms = performance.now() - start;
    // A line shows where it stands inside its list's box (a list laid out only on the
    // screen clips what it holds to its box) and inside the window.
    const onScreen = [...document.querySelectorAll('ul.index li')]
      .filter((li) => !li.hidden)
      .filter((li) => {
        const rect = li.getBoundingClientRect();
        const list = li.parentNode.getBoundingClientRect();
        const top = Math.max(rect.top, list.top, 0);
        const bottom = Math.min(rect.bottom, list.bottom, window.innerHeight);
        return rect.height > 0 && bottom > top;
      })
      .map((li) => li.textContent.replace(/ chart \d+$/, ''));
    return { ms, onScreen };
  }, query);

const settled = (page) =>
  page.waitForFunction(() => !('pending' in document.querySelector('ul.index').dataset));

const countText = (shown, total, filtered) =>
  `${filtered ? `${shown.toLocaleString('en-US')} of ` : ''}${total.toLocaleString('en-US')} ${total === 1 ? 'person' : 'people'}`;

async function checkLetters(page, what, lines) {
  const expected = [];
  for (const line of lines) if (!expected.includes(initialOf(line))) expected.push(initialOf(line));
  const bar = await page.locator('nav.letters a').allTextContents();
  check(JSON.stringify(bar) === JSON.stringify(expected), `${what}: the bar holds the initials in order`, bar.join(' '));
  for (const [n, letter] of bar.entries()) {
    const first = lines.find((line) => initialOf(line) === letter);
    await page.locator('nav.letters a').nth(n).click();
    await landingSettled(page);
    const landed = await page.evaluate(() => {
      const target = document.getElementById(location.hash.slice(1));
      const line = target?.matches('li') ? target : target?.nextElementSibling?.querySelector('li');
      const maxScroll = document.scrollingElement.scrollHeight - window.innerHeight;
      const top = target?.getBoundingClientRect().top;
      return {
        text: line?.textContent.replace(/ chart \d+$/, ''),
        atTop: Math.abs(top) <= 2 || (window.scrollY >= maxScroll - 1 && top >= 0 && top < window.innerHeight),
      };
    });
    check(
      landed.text === first.text && landed.atTop,
      `${what}: the letter ${letter} lands on the first name under it`,
      JSON.stringify(landed),
    );
  }
}

async function checkFilter(page, what, lines, queries, timed) {
  for (const query of queries) {
    const answer = timed ? await timedFilter(page, query) : (await page.locator('.filter input').fill(query), null);
    const expected = lines.filter((line) => matches(line.text, query)).map((line) => line.text);
    if (answer) {
      const wanted = new Set(expected);
      check(
        answer.onScreen.every((text) => wanted.has(text)) && (answer.onScreen.length > 0) === (expected.length > 0),
        `${what}: "${query}" shows on the screen at once only lines that match`,
        `${answer.onScreen.length} on the screen`,
      );
    }
    await settled(page);
    const shown = await shownLines(page);
    const count = countText(expected.length, lines.length, foldedWords(query).length > 0);
    check(
      JSON.stringify(shown.lines) === JSON.stringify(expected) && shown.count === count,
      `${what}: "${query}" shows the ${expected.length} lines that match`,
      `${shown.lines.length} shown, count "${shown.count}", wanted "${count}"`,
    );
    if (answer) check(answer.ms < ANSWER_MS, `${what}: filtering "${query}" answers within a second (${answer.ms.toFixed(0)} ms)`);
    // The lists laid out only when on the screen take their height meanwhile: the
    // index is as long as the lines it shows, with no blank stretches.
    const height = await page.evaluate(() => {
      const lists = [...document.querySelectorAll('ul.index')];
      const shownItems = lists.flatMap((ul) => [...ul.children]).filter((li) => !li.hidden);
      const lineHeight = parseFloat(getComputedStyle(lists[0].children[0]).lineHeight);
      const total = lists.reduce((sum, ul) => sum + ul.getBoundingClientRect().height, 0);
      return { total, lines: shownItems.length, lineHeight };
    });
    check(
      Math.abs(height.total - height.lines * height.lineHeight) <= 2 * height.lineHeight,
      `${what}: after "${query}" the index is as high as the ${height.lines} lines it shows`,
      `${height.total} px for ${height.lines} lines of ${height.lineHeight} px`,
    );
  }
}

async function checkIndexPage(dir, what, queries, timed) {
  const lines = indexLines(dir);
  const url = pageUrl(dir, 'ped_ndx.html');
  const lineTexts = (page) =>
    page.evaluate(() => [...document.querySelectorAll('ul.index li')].map((li) => li.textContent));
  let plain = [];
  await withBrowser(chromiumPath, { javaScriptEnabled: false, viewport: WIDE }, async (page) => {
    await page.goto(url);
    plain = await lineTexts(page);
    check((await page.locator('.filter').count()) === 0, `${what}: without JavaScript the page is the plain index`);
  });
  await withBrowser(chromiumPath, { viewport: WIDE }, async (page) => {
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(url);
    check(
      JSON.stringify(await lineTexts(page)) === JSON.stringify(plain) && plain.length === lines.length,
      `${what}: the script keeps the lines of the index as they are`,
    );
    check(errors.length === 0, `${what}: the script runs without an error`, errors.join('; '));
    await checkFilter(page, what, lines, [''], false);
    await checkLetters(page, what, lines);
    await checkFilter(page, what, lines, queries, timed);
    // A letter clicked while a filter is on shows the whole index again.
    await page.locator('.filter input').fill(queries[0]);
    await page.locator('nav.letters a').first().click();
    await settled(page);
    check((await shownLines(page)).lines.length === lines.length, `${what}: a letter clears the filter`);
  });
  return lines;
}

// Bjørg Fenwick and Søren Bronstad as the file writes them: on a chart, on their
// person page and in the index, where "bjorg" and "søren" find them.
async function checkExampleLetters(dir) {
  const people = [
    { name: 'Bjørg Fenwick', line: 'Fenwick, Bjørg', query: 'bjorg' },
    { name: 'Søren Bronstad', line: 'Bronstad, Søren', query: 'søren' },
  ];
  const charts = readdirSync(dir).filter((file) => /^ped_\d+\.html$/.test(file));
  await withBrowser(chromiumPath, { viewport: WIDE }, async (page) => {
    for (const { name, line, query } of people) {
      const chart = charts.find((file) => readFileSync(join(dir, file), 'utf8').includes(`>${name}<`));
      let onChart = false;
      if (chart) {
        await page.goto(pageUrl(dir, chart));
        onChart = (await page.locator('pre').first().innerText()).includes(name);
      }
      check(onChart, `${name} stands on a chart as the file writes him`, chart ?? 'on no chart page');
      await page.goto(pageUrl(dir, 'people/001.html'));
      const parts = await page.locator('section.person h2').allTextContents();
      check(parts.includes(name), `${name} heads his part of a person page`);
      await page.goto(pageUrl(dir, 'ped_ndx.html'));
      const all = (await shownLines(page)).lines;
      check(all.some((text) => text.startsWith(line)), `the index of everyone lists ${line}`);
      await page.locator('.filter input').fill(query);
      await settled(page);
      const found = (await shownLines(page)).lines;
      check(
        found.length > 0 && found.every((text) => matches(text, query)) && found.some((text) => text.startsWith(line)),
        `the filter "${query}" finds ${line}`,
        found.join(' | '),
      );
    }
  });
}

await checkNarrow(exampleDir);
await checkExampleLetters(exampleDir);
await checkLinksToParts(exampleDir);
await checkIndexPage(exampleDir, 'example index', ['JURGEN', 'ashdown liv', 'Bego', '1913', 'l ashdown', 'bjorg', 'SØREN', 'zzz', ''], false);
const firstSurname = foldedWords(indexLines(largeDir)[0]?.name ?? '')[0] ?? 'a';
const large = await checkIndexPage(largeDir, 'large index', ['a', 'an', firstSurname, `${firstSurname} a`, '19', 'zzz', ''], true);
check(large.length >= LARGE_LINES, `the large index has ${LARGE_LINES} lines or more`, `${large.length}`);
process.exit(report());
