// The keys of WebDriver's input actions by the name the keyboard API gives them. The keyboard's
// Enter is WebDriver's "Return" (U+E006, code Enter); its "Enter" (U+E007) is the keypad's.
export const KEYS = {
  Enter: '\uE006', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004', Shift: '\uE008',
  Control: '\uE009', Alt: '\uE00A', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010',
  Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Insert: '\uE016', Delete: '\uE017',
};
for (let i = 1; i <= 12; ++i) KEYS['F' + i] = String.fromCharCode(0xE030 + i);

// One key action: {type: 'keyDown' | 'keyUp', value}.
export const keyAction = (type, name) => ({type, value: KEYS[name] || name});
