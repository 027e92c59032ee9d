// Opens a whole-family site made by pedsite in headless Chromium and checks it as a
// reader meets it: a person page, a source page, the places, the front door, the
// index of everyone and a chart page read on a 400-pixel screen without the page
// scrolling sideways (the chart scrolls inside its own box); a name on a chart leads
// to that person's page and a child link of his page to the child's; at 400 pixels a
// citation of a fact leads to its source's page and the source's link back to the
// fact's row on the person's page; the places index links the fact of a place; the
// front door's search opens the index filtered by its words; the index's script keeps its text, each letter of its bar
// lands on the first surname under it, and the filter box shows exactly the lines in
// which every word typed begins a word of the name or the years, case and accents
// ignored, leaving the lists as high as the lines they show. On a large index of one
// page (5,500 lines or more, about as many as stay under the size past which the index is
// split) every filtering answers within a second, timed in the page, with only
// matching lines on the screen at that moment. The example's letters that
// code page 437 lacks (pedsite's databases are UTF-8) show on its charts, its person
// pages and its index, and the filter finds them with or without their accents.
//   node site_check.mjs CHROMIUM EXAMPLE_SITE ONE_PAGE_INDEX
// Prints one "ok"/"not ok" line per check and ends with status 1 if any failed.
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, report, withBrowser, landingSettled } from './browser_session.mjs';
import { foldedWords, matches } from './filter_rule.mjs';

const [chromiumPath, exampleDir, largeDir] = process.argv.slice(2).map((a) => resolve(a));
const LARGE_LINES = 5500;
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
  for (const match of page.matchAll(/\n<li(?: id="[^"]*")?(?: data-names="([^"]*)")?><a href="[^"]*">([^<]*)<\/a>(?: <small>([^<]*)<\/small>)?/g)) {
    const name = decode(match[2]);
    const years = match[3] ? decode(match[3]) : '';
    const text = years ? `${name} ${years}` : name;
    // The filter also reads his other names, which the line does not show.
    const search = match[1] ? `${text} ${decode(match[1])}` : text;
    lines.push({ name, years, text, search, noSurname: noSurname >= 0 && match.index > noSurname });
  }
  return lines;
}
const initialOf = (line) => {
  if (line.noSurname) return 'no surname';
  const first = foldedWords(line.name)[0] ?? '';
  return /^[a-z]/.test(first) ? first[0].toUpperCase() : '#';
};

const pageUrl = (dir, name) => pathToFileURL(join(dir, name)).href;

// The address of a person's (or a source's) page: FOLDER/H/HH/ID.html, from the first
// three hex digits of the 32-bit FNV-1a hash of the ID.
function pageOf(folder, id) {
  let hash = 0x811c9dc5;
  for (const byte of Buffer.from(id, 'utf8')) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
  const hex = hash.toString(16).padStart(8, '0');
  return `${folder}/${hex[0]}/${hex.slice(1, 3)}/${id}.html`;
}
const JUERGEN = pageOf('people', 'I72');

// How far the page scrolls sideways: 0 when it fits the window.
const sidewaysScroll = (page) =>
  page.evaluate(() => document.scrollingElement.scrollWidth - window.innerWidth);

async function checkNarrow(dir) {
  await withBrowser(chromiumPath, { viewport: NARROW }, async (page) => {
    for (const name of [JUERGEN, pageOf('sources', 'S1'), 'places.html', 'index.html', 'ped_ndx.html']) {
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
      name: part?.querySelector('h1')?.textContent,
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
      'a name on the first chart leads to his person page');
    await page.goto(pageUrl(dir, pageOf('people', 'I61')));
    await followToPart(page, page.locator('section.person div.family dl dt:text-is("Children") + dd a').first(),
      'a child link of a person page leads to the child');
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
    const expected = lines.filter((line) => matches(line.search, query)).map((line) => line.text);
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
      const index = readFileSync(join(dir, 'ped_ndx.html'), 'utf8');
      const href = index.match(new RegExp(`<a href="([^"#]*)#[^"]*">${line}<`))?.[1];
      let heading = '';
      if (href) {
        await page.goto(pageUrl(dir, href));
        heading = await page.locator('section.person h1').textContent();
      }
      check(heading === name, `${name} heads his person page`, `${href}: ${heading}`);
      await page.goto(pageUrl(dir, 'ped_ndx.html'));
      const all = (await shownLines(page)).lines;
      check(all.some((text) => text.startsWith(line)), `the index of everyone lists ${line}`);
      await page.locator('.filter input').fill(query);
      await settled(page);
      const found = (await shownLines(page)).lines;
      check(
        found.length > 0 && found.some((text) => text.startsWith(line)),
        `the filter "${query}" finds ${line}`,
        found.join(' | '),
      );
    }
  });
}

// At 400 pixels: a citation on Jürgen's page leads to the source's page, which names
// the fact and leads back to its row on his page; the places index and the front door.
async function checkCitationsPlacesAndFrontDoor(dir) {
  await withBrowser(chromiumPath, { viewport: NARROW }, async (page) => {
    await page.goto(pageUrl(dir, JUERGEN));
    const cite = page.locator('tr#f-2 a.cite').first();
    const citeHref = await cite.getAttribute('href');
    await cite.click();
    await page.waitForURL((url) => url.pathname.endsWith('/S1.html'));
    const title = await page.locator('section.source h1').textContent();
    check(title === "Parish registers of St Michael's, Wexcombe", 'a citation leads to its source', `${citeHref}: ${title}`);
    const back = page.locator('ul.cited a', { hasText: 'Christening of Jürgen Ashdown Jr.' });
    check((await back.count()) === 1, 'the source page names the fact that cites it');
    await back.click();
    await page.waitForFunction(() => location.hash === '#f-2');
    const row = await page.evaluate(() => {
      const tr = document.getElementById('f-2');
      return { what: tr?.querySelector('td')?.textContent, top: tr?.getBoundingClientRect().top, path: location.pathname };
    });
    check(row.path.endsWith(JUERGEN) && row.what?.startsWith('Christening') && Math.abs(row.top) < 50,
      'the source leads back to the fact on the person page', JSON.stringify(row));
    const extra = await sidewaysScroll(page);
    check(extra <= 0, 'the person page with its facts reads at 400 px', `${extra} px too wide`);

    await page.goto(pageUrl(dir, 'places.html'));
    const dissen = page.locator('section.place', { hasText: 'Dissen am Teutoburger Wald, Osnabrück, Germany' });
    check((await dissen.count()) === 1, 'the places index lists a place in full');
    await dissen.locator('a').first().click();
    await page.waitForFunction(() => location.hash === '#f-4');
    check((await page.locator('tr#f-4 td').first().textContent()).startsWith('Residence'),
      'a place leads to the fact there');

    await page.goto(pageUrl(dir, 'index.html'));
    const counts = await page.locator('p.counts').textContent();
    check(/^101 people, 40 families, \d+ places and 1 source; \d+ people kept private as living\.$/.test(counts),
      'the front door counts what the site holds', counts);
    await page.locator('form.search input').fill('jurgen');
    await page.locator('form.search button').click();
    await page.waitForURL((url) => url.pathname.endsWith('ped_ndx.html'));
    await settled(page);
    const found = (await shownLines(page)).lines;
    check(found.length > 0 && found.every((text) => matches(text, 'jurgen')),
      "the front door's search opens the index filtered", found.join(' | '));
  });
}

await checkNarrow(exampleDir);
await checkCitationsPlacesAndFrontDoor(exampleDir);
await checkExampleLetters(exampleDir);
await checkLinksToParts(exampleDir);
await checkIndexPage(exampleDir, 'example index', ['JURGEN', 'ashdown liv', 'Bego', '1913', 'l ashdown', 'bjorg', 'SØREN', 'zzz', ''], false);
const firstSurname = foldedWords(indexLines(largeDir)[0]?.name ?? '')[0] ?? 'a';
const large = await checkIndexPage(largeDir, 'one-page index', ['a', 'an', firstSurname, `${firstSurname} a`, '19', 'zzz', ''], true);
check(large.length >= LARGE_LINES, `the one-page index has ${LARGE_LINES} lines or more`, `${large.length}`);
process.exit(report());
