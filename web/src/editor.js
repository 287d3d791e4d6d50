// The source editor: one CodeMirror view whose state is swapped per tab.
// Each tab's state carries its breakpoints and its line marks.
import { EditorState, StateField, StateEffect, RangeSet, RangeSetBuilder } from '@codemirror/state';
import {
  EditorView, Decoration, GutterMarker, gutter, keymap, lineNumbers, drawSelection,
  highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars, ViewPlugin,
} from '@codemirror/view';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import { lintKeymap } from '@codemirror/lint';
import { kolcan } from './kolcan-language.js';
import { t } from './texts.js';

// Line marks come in two fields: the colour bands that tie a line to its
// bytes (one per line, set at each compile, drawn for the lines in sight)
// and the few lines in focus (the one linked by hovering, the current
// statement), which change often.
const setBands = StateEffect.define(); // Map(line -> band number)
const setFocusLines = StateEffect.define(); // { linked: line | 0, current: line | 0 }

// A field of line decorations built from a value of its effect.
function lineMarksField(effectType, empty, classesOf) {
  return StateField.define({
    create: () => ({ value: empty, decorations: Decoration.none }),
    update(field, tr) {
      for (const effect of tr.effects) {
        if (effect.is(effectType)) return { value: effect.value, decorations: lineDecorations(tr.state.doc, classesOf(effect.value)) };
      }
      return tr.docChanged ? { value: field.value, decorations: field.decorations.map(tr.changes) } : field;
    },
    provide: (field) => EditorView.decorations.from(field, (value) => value.decorations),
  });
}

// [line, class] pairs as line decorations, in line order.
function lineDecorations(doc, pairs) {
  const builder = new RangeSetBuilder();
  const sorted = pairs.filter(([line]) => line >= 1 && line <= doc.lines).sort((a, b) => a[0] - b[0]);
  for (const [line, name] of sorted) {
    const from = doc.line(line).from;
    builder.add(from, from, Decoration.line({ class: name }));
  }
  return builder.finish();
}

// The bands: the state keeps a compile's Map(line -> band), and the view
// decorates only the lines in sight from it, since a large program has
// many thousand. Between compiles the marks in sight move with the text.
const bandsField = StateField.define({
  create: () => new Map(),
  update: (bands, tr) => tr.effects.find((effect) => effect.is(setBands))?.value ?? bands,
});
const bandDecorations = [];
const bandDecoration = (band) => (bandDecorations[band] ??= Decoration.line({ class: `band band-${band}` }));

function bandsInSight(view) {
  const bands = view.state.field(bandsField);
  const { doc } = view.state;
  const builder = new RangeSetBuilder();
  const last = doc.lineAt(view.viewport.to).number;
  for (let number = doc.lineAt(view.viewport.from).number; number <= last; number++) {
    const band = bands.get(number);
    if (band === undefined) continue;
    const { from } = doc.line(number);
    builder.add(from, from, bandDecoration(band));
  }
  return builder.finish();
}

const bandsView = ViewPlugin.fromClass(class {
  constructor(view) {
    this.decorations = bandsInSight(view);
  }

  update(update) {
    if (update.viewportChanged || update.state.field(bandsField) !== update.startState.field(bandsField)) {
      this.decorations = bandsInSight(update.view);
    } else if (update.docChanged) {
      this.decorations = this.decorations.map(update.changes);
    }
  }
}, { decorations: (plugin) => plugin.decorations });

const noFocus = { linked: 0, current: 0 };
const focusField = lineMarksField(setFocusLines, noFocus, ({ linked, current }) =>
  linked === current ? [[current, 'current-statement linked']] : [[linked, 'linked'], [current, 'current-statement']]);

// Breakpoints: a set of markers at line starts, moved along with edits.
const toggleBreakpoint = StateEffect.define({ map: (pos, changes) => changes.mapPos(pos) });
const breakpointMarker = new (class extends GutterMarker {
  toDOM() {
    const dot = document.createElement('span');
    dot.className = 'breakpoint-dot';
    dot.textContent = '●';
    return dot;
  }
})();

const breakpointField = StateField.define({
  create: () => RangeSet.empty,
  update(set, tr) {
    set = set.map(tr.changes);
    for (const effect of tr.effects) {
      if (!effect.is(toggleBreakpoint)) continue;
      let has = false;
      set.between(effect.value, effect.value, () => {
        has = true;
      });
      set = has
        ? set.update({ filter: (from) => from !== effect.value })
        : set.update({ add: [breakpointMarker.range(effect.value)] });
    }
    return set;
  },
});

// The lines (1-based) of a state's breakpoints.
export function breakpointLines(state) {
  const lines = [];
  const set = state.field(breakpointField, false);
  set?.between(0, state.doc.length, (from) => {
    lines.push(state.doc.lineAt(from).number);
  });
  return lines;
}

// handlers: { onDocChanged(), onToggleBreakpoint(line), onHoverLine(line | 0), onScrollToLine(top line) }
export function createEditor(parent, handlers) {
  const breakpointGutter = gutter({
    class: 'cm-breakpoint-gutter',
    markers: (view) => view.state.field(breakpointField),
    initialSpacer: () => breakpointMarker,
    domEventHandlers: {
      mousedown(view, line) {
        toggleBreakpointAt(view.state.doc.lineAt(line.from).number);
        return true;
      },
    },
  });
  const extensions = [
    lineNumbers(),
    breakpointGutter,
    highlightActiveLineGutter(),
    highlightSpecialChars(),
    history(),
    drawSelection(),
    highlightActiveLine(),
    highlightSelectionMatches(),
    keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, ...lintKeymap]),
    kolcan,
    breakpointField,
    bandsField,
    bandsView,
    focusField,
    EditorView.contentAttributes.of({ 'aria-label': t('Kolcan source') }),
    EditorView.updateListener.of((update) => {
      if (update.docChanged) handlers.onDocChanged();
    }),
    EditorView.domEventHandlers({
      mousemove(event, view) {
        const pos = view.posAtCoords({ x: event.clientX, y: event.clientY });
        handlers.onHoverLine(pos === null ? 0 : view.state.doc.lineAt(pos).number);
      },
      mouseleave() {
        handlers.onHoverLine(0);
      },
      scroll(event, view) {
        const top = view.lineBlockAtHeight(view.scrollDOM.scrollTop - view.documentPadding.top);
        handlers.onScrollToLine(view.state.doc.lineAt(top.from).number);
      },
    }),
  ];
  const view = new EditorView({ parent });
  function toggleBreakpointAt(line) {
    if (line < 1 || line > view.state.doc.lines) return;
    view.dispatch({ effects: toggleBreakpoint.of(view.state.doc.line(line).from) });
    handlers.onToggleBreakpoint(line);
  }
  return {
    view,
    newState: (text) => EditorState.create({ doc: text, extensions }),
    // The update that gives a state these marks ({ bands, linked, current }), or null when it has them.
    marksUpdate(state, { bands, linked, current }) {
      const effects = [];
      if (state.field(bandsField) !== bands) effects.push(setBands.of(bands));
      const focus = state.field(focusField).value;
      if (focus.linked !== linked || focus.current !== current) effects.push(setFocusLines.of({ linked, current }));
      return effects.length ? { effects } : null;
    },
    toggleBreakpointAt,
    // The line (1-based) the cursor stands on.
    cursorLine: () => view.state.doc.lineAt(view.state.selection.main.head).number,
  };
}
