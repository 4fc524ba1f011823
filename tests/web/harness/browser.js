// Debian's chromium under playwright-core, with a page opened on the static
// server and the fake bridge injected before the page's own scripts.
import { mkdtemp, rm, mkdir } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { installFakeBridge } from './fake-bridge.js';
import { repoRoot, startStaticServer } from './server.js';

export const chromiumPath = '/usr/bin/chromium';
export const screenshotDir = path.join(repoRoot, 'tests/out');

const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// One browser (on a fresh profile folder) and one static server per test
// file. Pages share the browser's one context; the pages keep nothing of
// their own in it, and each test closes the pages it opened.
export async function startBrowserHarness({ root } = {}) {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'lumbo-chromium-'));
  const server = await startStaticServer(root);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumArgs,
    viewport: { width: 128, height: 128 },
  });
  const browser = context.browser();
  return {
    server,
    context,
    // Opens `pagePath` with a fake bridge made from `bridge` (see
    // installFakeBridge), or with none when `bridge` is null. With `clock`, page timers stand still until the
    // test moves them (page.clock.runFor). Console lines and page errors are
    // collected on the returned record.
    // `viewport` and `colorScheme` ("light" or "dark") set the page's size
    // and the system appearance it sees.
    async open(pagePath, { bridge = {}, clock = false, viewport, colorScheme } = {}) {
      const page = await context.newPage();
      if (viewport) await page.setViewportSize(viewport);
      if (colorScheme) await page.emulateMedia({ colorScheme });
      const console = [];
      const errors = [];
      const consoleWaiters = [];
      page.on('console', (message) => {
        console.push(message);
        for (const waiter of consoleWaiters.filter((entry) => message.text().startsWith(entry.prefix))) {
          consoleWaiters.splice(consoleWaiters.indexOf(waiter), 1);
          waiter.resolve(message);
        }
      });
      page.on('pageerror', (error) => errors.push(error));
      if (bridge !== null) await page.addInitScript(installFakeBridge, bridge);
      if (clock) {
        // Installed, the fake clock still follows real time; paused, it moves
        // only when the test says so.
        await page.clock.install({ time: 0 });
        await page.clock.pauseAt(1000);
      }
      await page.goto(server.url + pagePath);
      // Resolves with the first console message that starts with `prefix`,
      // whether it came already or comes within `timeoutMs`.
      const waitForConsole = (prefix, timeoutMs = 10_000) => {
        const seen = console.find((message) => message.text().startsWith(prefix));
        if (seen) return Promise.resolve(seen);
        return new Promise((resolve, reject) => {
          const timer = setTimeout(() => reject(new Error(`no console line starting with ${prefix}`)), timeoutMs);
          consoleWaiters.push({ prefix, resolve: (message) => { clearTimeout(timer); resolve(message); } });
        });
      };
      return { page, console, errors, waitForConsole };
    },
    async close() {
      await context.close();
      if (browser) await browser.close();
      await server.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

export async function screenshotPath(name) {
  await mkdir(screenshotDir, { recursive: true });
  return path.join(screenshotDir, name);
}
