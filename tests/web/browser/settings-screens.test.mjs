// Pictures of the settings window in both appearances, for a person to look
// at (tests/out/); the assertions only check what the pictures rely on.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { screenshotPath, startBrowserHarness } from '../harness/browser.js';
import { settingsView } from '../settings-harness/settings-view.js';

let harness;
before(async () => { harness = await startBrowserHarness(); });
after(async () => { await harness?.close(); });

const busyView = settingsView({
  config: { mood: 'raiva', color: 'azul', accessories: ['cartola', 'oculos'], freeRoam: true, home: { x: 300, y: 400 } },
  shortcutStatus: {
    toggleChase: null,
    cycleMood: 'Não consegui registrar ⇧⌘M: BadAccess. Outro app pode estar usando.',
  },
});

for (const scheme of ['light', 'dark']) {
  test(`the window in ${scheme} appearance`, async () => {
    const { page, errors } = await harness.open('/settings.html', {
      bridge: {
        answers: { get_settings_view: busyView },
        failures: {
          set_drag_enabled: {
            kind: 'accessibilityRequired',
            message: 'Para mexer no mouse de verdade, o Lumbo precisa da permissão de Acessibilidade.',
          },
        },
      },
      viewport: { width: 460, height: 720 },
      colorScheme: scheme,
    });
    await page.waitForSelector('#accessibility');
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(background, scheme === 'dark' ? 'rgb(29, 25, 20)' : 'rgb(251, 250, 246)');
    // Nothing may stick out sideways at the window's width.
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 460);

    await page.hover('[data-color="menta"]');
    await page.screenshot({ path: await screenshotPath(`settings-${scheme}-top.png`) });
    await page.screenshot({ path: await screenshotPath(`settings-${scheme}-full.png`), fullPage: true });

    // The lower half: a recording with a hint, the refused drag, the flash.
    await page.click('[data-drag]');
    await page.waitForSelector('p.err');
    await page.click('[data-record="toggleChase"]');
    await page.waitForSelector('kbd.rec');
    await page.keyboard.press('KeyQ');
    await page.evaluate(() => document.querySelectorAll('section')[4].scrollIntoView({ block: 'start' }));
    await page.screenshot({ path: await screenshotPath(`settings-${scheme}-shortcuts.png`) });
    await page.evaluate(() => fakeBridge.emit('settings:goto', 'accessibility'));
    await page.waitForFunction(() => window.scrollY + window.innerHeight >= document.documentElement.scrollHeight - 1);
    await page.screenshot({ path: await screenshotPath(`settings-${scheme}-bottom.png`) });
    await page.keyboard.press('Escape');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
