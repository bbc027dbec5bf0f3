// A finger's or a pen's pointer events made in the page, for an engine whose automation cannot
// give them (each caller says why): dispatched on what is under each point, as the engine gives
// them for the device (pointer id, button, buttons, pressure; a tap's click after its release).
// Runs in the page: `events` are {type: 'move' | 'down' | 'up', x, y, button}.
export function dispatchPointer([pointerType, events]) {
  let x = 0, y = 0, buttons = 0, pressedOn = null;
  const id = pointerType === 'pen' ? 3 : 2;
  for (const e of events) {
    if (e.type === 'move') ({x, y} = e);
    const button = e.type === 'move' ? -1 : e.button === 'right' ? 2 : 0;
    if (e.type === 'down') buttons = button === 2 ? 2 : 1;
    if (e.type === 'up') buttons = 0;
    const target = document.elementFromPoint(x, y) || document.documentElement;
    if (e.type === 'down') pressedOn = target;
    const type = {move: 'pointermove', down: 'pointerdown', up: 'pointerup'}[e.type];
    const init = {pointerType, pointerId: id, isPrimary: true, clientX: x, clientY: y, button, buttons,
                  pressure: buttons ? 0.5 : 0, width: 1, height: 1, bubbles: true, cancelable: true,
                  composed: true, view: window};
    target.dispatchEvent(new PointerEvent(type, init));
    // A touch that lifts where it landed is a tap: the click follows.
    if (e.type === 'up' && pointerType === 'touch' && target === pressedOn) {
      target.dispatchEvent(new PointerEvent('click', {...init, button: 0, buttons: 0}));
    }
  }
}

// A stroke of one finger through points, as pointer events.
export const strokeEvents = (points) => [{type: 'move', ...points[0]}, {type: 'down', button: 'left'},
  ...points.slice(1).map((p) => ({type: 'move', ...p})), {type: 'up', button: 'left'}];
