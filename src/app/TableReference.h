#pragma once

class TMemo;

// The character table as a reference: over each cell of the table in the pane (its code or its
// character), and at the caret on F1 or Ctrl+I, a tip tells what the code is and what the same
// byte stands for in the Czech code pages; the pane's context menu copies the cell's character
// and code. Resting the pointer shows tips only over the table's own rows, not over other text
// or a row the user changed; F1 at any other character tells its byte in each code page. Both
// panes' context menus repair a text read in a wrong code page (EncodingMenu.h).
void AttachTableReference(TMemo *memo);

// F1 or Ctrl+I at any character of the pane tells its byte in each code page; no tips under the
// pointer.
void AttachCharacterReference(TMemo *memo);

class TForm;

// Ctrl+F in the form's window opens "Najít znak": characters found by Czech or Unicode name, by
// code or by themselves (CharacterSearch.h), one line each; Enter copies the character.
void AttachCharacterSearch(TForm *form);
