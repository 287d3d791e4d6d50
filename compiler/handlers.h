// Every statement handler named by the keyword table. Each takes no arguments
// and acts on state(); see the module named beside each group.
#pragma once

namespace kc {

// compiler/declarations.cpp
void declareLabel();
void declareVariable();   // ZMIENNA
void declareConstant();   // STALA
void declareProcedure();  // PROCEDURA
// compiler/flow.cpp
void compileKoniec();            // KONIEC
void compileSkok();              // SKOK
void compileSkokEqual();         // &SKOK
void compileSkokNotEqual();      // <>SKOK
void compileSkokBelow();         // <SKOK
void compileSkokAbove();         // >SKOK
void compileSkokBelowOrEqual();  // <&SKOK
void compileSkokAboveOrEqual();  // >&SKOK
void callProcedure();            // NAME()
// compiler/directives.cpp
void compileDirective();  // # byte list, #WSTAW
// NIC and the six flag words have no handler: their rows in
// compiler/keywords.cpp hold the one byte of code each is

// compiler/codegen/assignment.cpp
void compileAssignment();  // target=source
// compiler/codegen/arithmetic.cpp
void compileZwieksz();   // ZWIEKSZ
void compileZmniejsz();  // ZMNIEJSZ
void compilePorownaj();  // POROWNAJ
// compiler/codegen/memory.cpp
void compileLaduj();  // LADUJ
void compileUstaw();  // USTAW

// compiler/services/console.cpp
void compilePisz();   // PISZ
void compilePiszl();  // PISZL
void compilePisz8();  // PISZ8
// compiler/services/keyboard.cpp
void compileCzytaj();   // CZYTAJ
void compileKlawisz();  // KLAWISZ
// compiler/services/screen.cpp
void compileCzysc();     // CZYSC
void compilePozycja();   // POZYCJA
void compileTryb();      // TRYB
void compilePunkt();     // PUNKT
void compilePiszZnak();  // PISZZNAK
// compiler/services/mouse.cpp
void compilePokazMysz();       // POKAZMYSZ
void compileUkryjMysz();       // UKRYJMYSZ
void compileStanPrzyciskow();  // STANPRZYCISKOW
// compiler/services/files.cpp
void compileTworzKatalog();  // TWORZKATALOG
void compileUsunKatalog();   // USUNKATALOG
void compileZmienKatalog();  // ZMIENKATALOG
void compileUsunPlik();      // USUNPLIK
void compileZmienNazwe();    // ZMIENNAZWE
void compileTworzPlik();     // TWORZPLIK
void compileOtworz();        // OTWORZ
void compileZamknij();       // ZAMKNIJ
// compiler/services/system.cpp
void compilePrzerwanie();  // PRZERWANIE
void compileDoPortu();     // DOPORTU
void compileZPortu();      // ZPORTU
void compileCzekaj();      // CZEKAJ
void compileLosowa8();     // LOSOWA8
void compileLosowa16();    // LOSOWA16

}  // namespace kc
