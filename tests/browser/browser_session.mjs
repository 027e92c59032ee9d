// What the browser checks share: one "ok"/"not ok" line per check with a count at the
// end, and a headless Chromium session in a profile folder of its own, removed after.
//   check(ok, what, detail); await withBrowser(chromiumPath, options, async (context) => ...);
//   process.exit(report());
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// run.sh names the playwright-core node resolved, wherever it is installed.
const playwright = await import(
  process.env.PLAYWRIGHT_CORE ? pathToFileURL(process.env.PLAYWRIGHT_CORE).href : 'playwright-core'
);
const chromium = playwright.chromium ?? playwright.default.chromium;

let passed = 0;
let failed = 0;

export function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok - ${what}`);
  } else {
    failed++;
    console.log(`not ok - ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

// Runs body with a browser context (options: Playwright's, such as viewport or
// javaScriptEnabled); an error in it is a failed check.
export async function withBrowser(chromiumPath, options, body) {
  const profile = mkdtempSync(join(tmpdir(), 'pedchart-chromium-'));
  const isRoot = process.getuid?.() === 0;
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath,
      headless: true,
      chromiumSandbox: !isRoot,
      args: [
        '--headless',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        ...(isRoot ? ['--no-sandbox'] : []),
      ],
      timeout: 60000,
      ...options,
    });
    const page = context.pages()[0] ?? (await context.newPage());
    page.setDefaultTimeout(20000);
    await body(page);
  } catch (error) {
    check(false, 'the browser run', error.stack ?? String(error));
  } finally {
    await context?.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// Prints the count; the exit status for the checks.
export function report() {
  console.log(`browser: ${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

// Waits (up to 3 s) for the line a letter's link names to stand at the top of the
// window, or the page to be scrolled to its end with the line on the screen: on a
// busy machine the jump can come a moment after the click.
export const landingSettled = (page) =>
  page
    .waitForFunction(
      () => {
        const top = document.getElementById(location.hash.slice(1))?.getBoundingClientRect().top;
        const maxScroll = document.scrollingElement.scrollHeight - window.innerHeight;
        return Math.abs(top) <= 2 || (window.scrollY >= maxScroll - 1 && top >= 0 && top < window.innerHeight);
      },
      null,
      { timeout: 3000 },
    )
    .catch(() => {});
