// Kolcan highlighting for CodeMirror: the line lexer's spans as stream tokens.
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { lexLine } from './kolcan-lexer.js';

const tokenTags = {
  statement: tags.keyword,
  flow: tags.controlKeyword,
  declaration: tags.definitionKeyword,
  directive: tags.processingInstruction,
  flag: tags.modifier,
  register: tags.standard(tags.variableName),
  name: tags.variableName,
  label: tags.labelName,
  procedure: tags.function(tags.variableName),
  number: tags.number,
  text: tags.string,
  comment: tags.lineComment,
  operator: tags.punctuation,
  invalid: tags.invalid,
};

const kolcanStream = StreamLanguage.define({
  name: 'kolcan',
  startState: () => ({ carry: { swallow: false }, spans: [], next: 0 }),
  copyState: (state) => ({ carry: state.carry, spans: state.spans, next: state.next }),
  blankLine(state) {
    state.carry = lexLine('', state.carry).carry;
  },
  token(stream, state) {
    if (stream.sol()) {
      const lexed = lexLine(stream.string, state.carry);
      state.carry = lexed.carry;
      state.spans = lexed.spans;
      state.next = 0;
    }
    const spans = state.spans;
    while (state.next < spans.length && spans[state.next].to <= stream.pos) state.next++;
    const span = spans[state.next];
    if (!span) {
      stream.skipToEnd();
      return null;
    }
    if (span.from > stream.pos) {
      stream.pos = span.from;
      return null;
    }
    stream.pos = span.to;
    return span.type;
  },
  tokenTable: tokenTags,
  languageData: { commentTokens: { line: '*' } },
});

// Colours come from CSS variables, so the light and dark themes share it.
const kolcanHighlightStyle = HighlightStyle.define(
  Object.entries(tokenTags).map(([type, tag]) => ({ tag, class: `tok-${type}` })),
);

export const kolcan = [kolcanStream, syntaxHighlighting(kolcanHighlightStyle)];
