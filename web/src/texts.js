// The page's own texts in English, or in Polish when the user chose it. The
// English text is its own key; {0}, {1} stand for values. The compiler's and
// the programs' texts are never translated.

const polish = {
  'Kolcan playground': 'Kolcan w przeglądarce',
  playground: 'w przeglądarce',
  Files: 'Pliki',
  'Examples…': 'Przykłady…',
  'Example programs': 'Przykładowe programy',
  Run: 'Uruchom',
  'Run (Ctrl+Enter)': 'Uruchom (Ctrl+Enter)',
  Stop: 'Zatrzymaj',
  'Stop (Shift+F5)': 'Zatrzymaj (Shift+F5)',
  Step: 'Krok',
  'Step into (F7)': 'Krok do wnętrza (F7)',
  'Step over': 'Krok nad',
  'Step over (F8)': 'Krok nad wywołaniem (F8)',
  'Run to line': 'Do wiersza',
  "Run to the cursor's line (F4)": 'Uruchom do wiersza kursora (F4)',
  Breakpoint: 'Pułapka',
  "Breakpoint on the cursor's line, or off (F9; or click the gutter)":
    'Pułapka w wierszu kursora lub jej usunięcie (F9; albo kliknij margines)',
  'Download the program (.COM)': 'Pobierz program (.COM)',
  "Download this tab's source (.KCI, Mazowia, CR LF)": 'Pobierz źródło tej karty (.KCI, Mazowia, CR LF)',
  Share: 'Udostępnij',
  'Put the whole project in a link': 'Zapisz cały projekt w odnośniku',
  'Language of the page': 'Język strony',
  'Loading the compiler…': 'Wczytywanie kompilatora…',
  Source: 'Źródło',
  'Kolcan source': 'Źródło w Kolcanie',
  Problems: 'Problemy',
  Bytes: 'Bajty',
  "Each statement's bytes and instructions": 'Bajty i rozkazy każdej instrukcji',
  'Program screen, 80 by 25. Keys typed here go to the program; Ctrl+] leaves the screen.':
    'Ekran programu, 80 na 25. Klawisze wpisane tutaj trafiają do programu; Ctrl+] opuszcza ekran.',
  'Blink (else bright background)': 'Miganie (inaczej jasne tło)',
  'Ctrl+] leaves the screen': 'Ctrl+] opuszcza ekran',
  Registers: 'Rejestry',
  Variables: 'Zmienne',
  'Drive C:': 'Dysk C:',
  'Add files…': 'Dodaj pliki…',
  'Clear drive': 'Wyczyść dysk',
  'Files of the program': 'Pliki programu',
  'Add an include file': 'Dodaj plik wstawiany',
  'Name of the new include file': 'Nazwa nowego pliku wstawianego',
  'Close {0}': 'Zamknij {0}',
  'No problems': 'Bez problemów',
  warning: 'ostrzeżenie',
  'Errors: {0}, warnings: {1}': 'Błędy: {0}, ostrzeżenia: {1}',
  '"{0}" is not in the Mazowia code page': 'Znaku „{0}” nie ma w stronie kodowej Mazowia',
  'Code {0} B · Data {1} B · .COM {2} B': 'Kod {0} B · Dane {1} B · .COM {2} B',
  'Code {0} B · Data {1} B ({3} placed) · .COM {2} B': 'Kod {0} B · Dane {1} B (umieszczone {3}) · .COM {2} B',
  'data, {0} B': 'dane, {0} B',
  Name: 'Nazwa',
  Address: 'Adres',
  Value: 'Wartość',
  'No variables.': 'Brak zmiennych.',
  'The drive is empty.': 'Dysk jest pusty.',
  'View {0}': 'Pokaż {0}',
  'Contents of {0}': 'Zawartość {0}',
  Running: 'Działa',
  'Waiting for a key: type on the screen': 'Czeka na klawisz: pisz na ekranie',
  Paused: 'Wstrzymany',
  'Paused at {0}': 'Wstrzymany w {0}',
  'Ended with exit code {0}': 'Zakończony z kodem wyjścia {0}',
  'Stopped by a fault: {0}': 'Zatrzymany przez błąd: {0}',
  Stopped: 'Zatrzymany',
  'Exit code {0}': 'Kod wyjścia {0}',
  'Fault: {0}': 'Błąd: {0}',
  Ready: 'Gotowe',
  'Ready (the examples could not be loaded)': 'Gotowe (nie udało się wczytać przykładów)',
  'The compiler is still loading': 'Kompilator jeszcze się wczytuje',
  'The compiler could not be loaded: {0}': 'Nie udało się wczytać kompilatora: {0}',
  'The compiler failed: {0}': 'Kompilator zawiódł: {0}',
  'The program does not compile: see the problems below': 'Program się nie kompiluje: zobacz problemy poniżej',
  'The program could not be started: {0}': 'Nie udało się uruchomić programu: {0}',
  'A breakpoint was not set: {0}': 'Nie ustawiono pułapki: {0}',
  'No breakpoint at line {0}: {1}': 'Brak pułapki w wierszu {0}: {1}',
  'There is a tab named {0} already': 'Karta {0} już istnieje',
  'Video mode {0}: only its text is shown': 'Tryb graficzny {0}: widać tylko jego tekst',
  'The link is in the address bar and on the clipboard': 'Odnośnik jest w pasku adresu i w schowku',
  'The link is in the address bar': 'Odnośnik jest w pasku adresu',
  'No link could be made: {0}': 'Nie udało się utworzyć odnośnika: {0}',
  'A file could not be read: {0}': 'Nie udało się odczytać pliku: {0}',
  'The example {0} could not be loaded': 'Nie udało się wczytać przykładu {0}',
};

const storageKey = 'kolcan-language';
const stored = () => {
  try {
    return localStorage.getItem(storageKey);
  } catch {
    return null; // storage may be off; English then
  }
};
const inPolish = stored() === 'pl';

export const language = inPolish ? 'pl' : 'en';

export function t(english, ...values) {
  const text = (inPolish && polish[english]) || english;
  return text.replace(/\{(\d)\}/g, (_, index) => values[index]);
}

// Keeps the choice for the next time the page opens.
export function chooseLanguage(code) {
  try {
    localStorage.setItem(storageKey, code);
  } catch {
    // without storage the choice lasts no longer than the page
  }
}

// Translates the fixed texts of the elements marked data-i18n: their text
// (when they hold nothing but text), title, aria-label and placeholder.
export function translatePage(root) {
  document.documentElement.lang = language;
  if (!inPolish) return;
  document.title = t(document.title);
  for (const element of root.querySelectorAll('[data-i18n]')) {
    for (const name of ['title', 'aria-label', 'placeholder']) {
      if (element.hasAttribute(name)) element.setAttribute(name, t(element.getAttribute(name)));
    }
    if (element.children.length === 0 && element.textContent.trim()) element.textContent = t(element.textContent.trim());
  }
}
