#pragma once

class TMemo;

// The character table as a reference: over each cell of the table in the pane (its code or its
// character), and at the caret on F1 or Ctrl+I, a tip tells what the code is. Only over the
// table's own rows: not over other text, or a row the user changed.
void AttachTableReference(TMemo *memo);
