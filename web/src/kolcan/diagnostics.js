// kc's standard-error lines as the page shows them:
//   FILE:LINE:COLUMN: blad N: message     an error (code N)
//   FILE:LINE:COLUMN: uwaga: message      a warning
//   FILE:LINE: w pliku wstawionym stad    the include that led to an error
//   FILE: blad N: message                 an error about a whole file
// and lines without a place ("uwaga: pominieto ...").
const placed = /^(.*?):(\d+)(?::(\d+))?: (.*)$/;
const fileOnly = /^(.*?): ((?:blad \d+|uwaga): .*)$/;
const errorText = /^blad (\d+): (.*)$/;
const warningText = /^uwaga: (.*)$/;

export function parseDiagnostic(text) {
  const diagnostic = { file: null, line: null, column: null, severity: 'error', code: 0, message: text, text };
  let rest = text;
  const place = placed.exec(text);
  if (place) {
    diagnostic.file = place[1];
    diagnostic.line = Number(place[2]);
    diagnostic.column = place[3] ? Number(place[3]) : null;
    rest = place[4];
  } else if (fileOnly.test(text)) {
    [, diagnostic.file, rest] = fileOnly.exec(text);
  }
  const error = errorText.exec(rest);
  const warning = warningText.exec(rest);
  if (error) {
    diagnostic.code = Number(error[1]);
    diagnostic.message = error[2];
  } else if (warning) {
    diagnostic.severity = 'warning';
    diagnostic.message = warning[1];
  } else {
    diagnostic.message = rest;
  }
  return diagnostic;
}
