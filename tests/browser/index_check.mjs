// Opens index pages made with the example frame files in headless Chromium and checks
// the navigation their script builds: without JavaScript the page is the plain index;
// with it the lines keep their text, the bar holds the initial letters of the names in
// their order and each letter lands on the first name under it, and the filter box
// shows exactly the lines in which every word typed begins a word, case and accents
// ignored, leaving the index as high as the lines it shows. (pedsite's index of
// everyone, and its speed on 65,535 people, are site_check.mjs's.)
//   node index_check.mjs CHROMIUM EXAMPLE_PAGES
// Prints one "ok"/"not ok" line per check and ends with status 1 if any failed.
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, report, withBrowser, landingSettled } from './browser_session.mjs';
import { foldedWords, matches } from './filter_rule.mjs';

const [chromiumPath, exampleDir] = process.argv.slice(2).map((a) => resolve(a));

const initialOf = (name) => {
  const first = foldedWords(name)[0] ?? '';
  return /^[a-z]/.test(first) ? first[0].toUpperCase() : '#';
};

// The index lines of the page file as a reader sees them: text and name.
function indexLines(dir) {
  const decode = (s) => s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  return readFileSync(join(dir, 'ped_ndx.html'), 'utf8')
    .split('\n')
    .filter((line) => line.startsWith('<A HREF = "'))
    .map((line) => ({
      text: decode(line.replace(/<[^>]*>/g, '')),
      name: decode(line.slice(line.indexOf('">') + 2, line.indexOf('</A>'))),
    }));
}

const preText = (page) => page.evaluate(() => document.querySelector('pre').textContent);

// The index lines the page shows now, and its count.
const shownLines = (page) =>
  page.evaluate(() => ({
    lines: [...document.querySelectorAll('pre span')]
      .filter((span) => span.firstChild?.nodeName === 'A' && !span.closest('[hidden]'))
      .map((span) => span.textContent.replace(/\n$/, '')),
    count: document.querySelector('nav.index .count')?.textContent,
  }));

// The lines the script leaves for later are all shown or hidden.
const settled = (page) => page.waitForFunction(() => !('pending' in document.querySelector('pre').dataset));

async function checkLetters(page, what, lines) {
  const expected = [];
  for (const line of lines) if (!expected.includes(initialOf(line.name))) expected.push(initialOf(line.name));
  const bar = await page.locator('nav.index .letters a').allTextContents();
  check(JSON.stringify(bar) === JSON.stringify(expected), `${what}: the bar holds the initials in order`, bar.join(''));
  for (const letter of bar) {
    const first = lines.find((line) => initialOf(line.name) === letter);
    await page.locator('nav.index .letters a', { hasText: new RegExp(`^${letter === '#' ? '#' : letter}$`) }).click();
    await landingSettled(page);
    const landed = await page.evaluate(() => {
      const target = document.getElementById(location.hash.slice(1));
      const maxScroll = document.scrollingElement.scrollHeight - window.innerHeight;
      const top = target?.getBoundingClientRect().top;
      return {
        text: target?.textContent.replace(/\n$/, ''),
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

async function checkFilter(page, what, lines, queries) {
  for (const query of queries) {
    await page.locator('nav.index input').fill(query);
    const expected = lines.filter((line) => matches(line.text, query)).map((line) => line.text);
    await settled(page);
    const shown = await shownLines(page);
    const count = foldedWords(query).length ? `${expected.length} of ${lines.length} entries` : `${lines.length} entries`;
    check(
      JSON.stringify(shown.lines) === JSON.stringify(expected) && shown.count === count,
      `${what}: "${query}" shows the ${expected.length} lines that match`,
      `${shown.lines.length} shown, count "${shown.count}"`,
    );
    // The lines laid out only when on the screen take their height meanwhile: the
    // index is as long as the lines it shows, with no blank stretches.
    const height = await page.evaluate(() => {
      const pre = document.querySelector('pre');
      const shownSpans = [...pre.querySelectorAll('span')].filter(
        (span) => !span.classList.contains('block') && !span.hidden,
      );
      const lineHeight = parseFloat(getComputedStyle(pre.querySelector('span.block') ?? pre).lineHeight);
      return { pre: pre.getBoundingClientRect().height, lines: shownSpans.length, lineHeight };
    });
    check(
      Math.abs(height.pre - height.lines * height.lineHeight) <= 2 * height.lineHeight,
      `${what}: after "${query}" the index is as high as the ${height.lines} lines it shows`,
      `${height.pre} px for ${height.lines} lines of ${height.lineHeight} px`,
    );
  }
}

async function checkIndexPage(dir, what, queries) {
  const lines = indexLines(dir);
  const url = pathToFileURL(join(dir, 'ped_ndx.html')).href;
  let plain = '';
  await withBrowser(chromiumPath, { javaScriptEnabled: false, viewport: { width: 900, height: 700 } }, async (page) => {
    await page.goto(url);
    plain = await preText(page);
    check((await page.locator('nav').count()) === 0, `${what}: without JavaScript the page is the plain index`);
  });
  // On a screen narrower than the lines, the page scrolls sideways to their ends, as
  // the plain index does.
  await withBrowser(chromiumPath, { viewport: { width: 400, height: 700 } }, async (page) => {
    await page.goto(url);
    const reach = await page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.querySelector('pre'));
      let right = 0;
      for (const rect of range.getClientRects()) {
        if (rect.top < window.innerHeight && rect.bottom > 0) right = Math.max(right, rect.right);
      }
      return { scrollWidth: document.scrollingElement.scrollWidth, right };
    });
    check(
      reach.right > 400 && reach.scrollWidth >= reach.right - 1,
      `${what}: on a narrow screen the page scrolls sideways to the ends of the lines`,
      `scroll width ${reach.scrollWidth} px, lines end at ${reach.right} px`,
    );
  });
  await withBrowser(chromiumPath, { viewport: { width: 900, height: 700 } }, async (page) => {
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(url);
    check((await preText(page)) === plain, `${what}: the script keeps the text of the index as it is`);
    check(errors.length === 0, `${what}: the script runs without an error`, errors.join('; '));
    await checkFilter(page, what, lines, ['']);
    await checkLetters(page, what, lines);
    await checkFilter(page, what, lines, queries);
    // A letter clicked while a filter is on shows the whole index again.
    await page.locator('nav.index input').fill(queries[0]);
    await page.locator('nav.index .letters a').first().click();
    await settled(page);
    check((await shownLines(page)).lines.length === lines.length, `${what}: a letter clears the filter`);
  });
}

await checkIndexPage(exampleDir, 'example index', ['JURGEN', 'ashdown liv', 'Bego', '1913', 'l ashdown', 'bjorg', 'søren', 'zzz', '']);
// The example's database is UTF-8: the letters code page 437 lacks are in the index,
// and the filter finds them.
check(
  indexLines(exampleDir).some((line) => line.text.includes('Fenwick Bjørg')) &&
    indexLines(exampleDir).some((line) => line.text.includes('Bronstad Søren')),
  'example index: Bjørg Fenwick and Søren Bronstad are listed as the file writes them',
);
process.exit(report());
