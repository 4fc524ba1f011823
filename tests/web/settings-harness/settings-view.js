// A whole SettingsView as the native side announces it, with the program's
// defaults; tests override the parts they are about.
export const defaults = { toggleChase: 'CommandOrControl+Shift+D', cycleMood: 'CommandOrControl+Shift+M' };

export function settingsView({ config = {}, ...rest } = {}) {
  return {
    config: {
      version: 1,
      mood: 'feliz',
      shortcuts: { ...defaults },
      accessibilityExplained: false,
      firstRunDone: true,
      color: 'amarelo',
      accessories: [],
      freeRoam: false,
      home: null,
      ...config,
    },
    dragEnabled: false,
    shortcutStatus: { toggleChase: null, cycleMood: null },
    shortcutsPaused: false,
    platform: 'macos',
    accessibility: { required: true, trusted: false },
    defaults: { ...defaults },
    ...rest,
  };
}
