#include "TableReference.h"

#include "CodeInspector.h"
#include "Memo.h"
#include "TableRow.h"

void AttachTableReference(TMemo *memo)
{
    memo->OnTip = [](const UnicodeString &line, int row, size_t column) -> std::optional<TMemoTip> {
        if (row < 0 || row >= TableRows)
            return std::nullopt;
        const TableCell cell = TableCellAt(line, row, column);
        if (cell.code < 0)
            return std::nullopt;
        const CodeInspection inspection = InspectCode(cell.code);
        TMemoTip tip;
        tip.heading = inspection.figures;
        tip.glyph = inspection.glyph;
        tip.abbreviated = inspection.abbreviated;
        tip.note = inspection.meaning;
        tip.lines = {inspection.unicode, inspection.windows1250, inspection.tableNote};
        tip.from = cell.start;
        tip.to = cell.end;
        return tip;
    };
}
