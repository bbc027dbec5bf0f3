// A pen's pointer events made in the page, for an engine whose automation cannot give them
// (each caller says why): dispatched on what is under each point, as the engine gives them for
// the device (pointer id, button, buttons, pressure). Runs in the page: `events` are
// {type: 'move' | 'down' | 'up', x, y, button}.
export function dispatchPointer([pointerType, events]) {
  let x = 0, y = 0, buttons = 0;
  for (const e of events) {
    if (e.type === 'move') ({x, y} = e);
    const button = e.type === 'move' ? -1 : e.button === 'right' ? 2 : 0;
    if (e.type === 'down') buttons = button === 2 ? 2 : 1;
    if (e.type === 'up') buttons = 0;
    const target = document.elementFromPoint(x, y) || document.documentElement;
    const type = {move: 'pointermove', down: 'pointerdown', up: 'pointerup'}[e.type];
    target.dispatchEvent(new PointerEvent(type, {
      pointerType, pointerId: 3, isPrimary: true, clientX: x, clientY: y, button, buttons,
      pressure: buttons ? 0.5 : 0, width: 1, height: 1, bubbles: true, cancelable: true, composed: true,
      view: window}));
  }
}

// Fingers' pointer events made in the page: each step the places of the fingers down, in order
// (none: all lifted). A finger new in a step goes down there, one still down moves, one no
// longer there is lifted where it was; one finger put down and lifted where it landed is a tap.
// A finger's moves and lift go where it went down, as a touch screen's do (its pointers are
// captured by what they touch). The places are whole CSS pixels, as WebDriver's actions are
// (WebKitGTK 2.50 keeps only the whole part of a made event's clientX, so two fingers moved
// alike would otherwise change their distance). Runs in the page.
export function dispatchTouches(steps) {
  let down = [];  // {x, y, target, id}
  const fire = (type, f, buttons) => {
    const target = type === 'pointerdown' ? document.elementFromPoint(f.x, f.y) || document.documentElement : f.target;
    const init = {pointerType: 'touch', pointerId: f.id, isPrimary: f.id === 2, clientX: f.x, clientY: f.y,
                  button: type === 'pointermove' ? -1 : 0, buttons, pressure: buttons ? 0.5 : 0, width: 1,
                  height: 1, bubbles: true, cancelable: true, composed: true, view: window};
    target.dispatchEvent(new PointerEvent(type, init));
    return {target, init};
  };
  let fingersInTouch = 0;
  for (const points of steps) {
    const next = [];
    points.forEach(({x, y}, i) => {
      const p = {x: Math.round(x), y: Math.round(y)};
      const f = down[i];
      if (!f) {
        const g = {x: p.x, y: p.y, id: 2 + i};
        g.target = fire('pointerdown', g, 1).target;
        next.push(g);
      } else {
        f.x = p.x;
        f.y = p.y;
        fire('pointermove', f, 1);
        next.push(f);
      }
    });
    fingersInTouch = Math.max(fingersInTouch, next.length);
    for (const f of down.slice(points.length)) {
      const {target, init} = fire('pointerup', f, 0);
      if (fingersInTouch === 1 && document.elementFromPoint(f.x, f.y) === target) {
        target.dispatchEvent(new PointerEvent('click', init));
      }
    }
    if (!points.length) fingersInTouch = 0;
    down = next;
  }
}
