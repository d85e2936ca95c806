#pragma once
// Printing a data file as readable UTF-8 text: one record a line with its record number, the texts
// as they are stored (only the bytes their length byte counts, quoted, without the padding the
// program adds when it reads them), numbers in decimal. In the entries file record 0 is shown as
// the header and every later record with its active flag.
//
// The text form is a table with a title line and a line of column names; a text whose length
// byte is larger than its field is shown cut to the field, with a note at the end of its line.
// The CSV forms have one line of column names and one line per record, comma separated, quoted
// where a value needs it, for a spreadsheet: plain UTF-8 with LF line ends, or as Excel reads it,
// with a UTF-8 byte-order mark first and CRLF line ends.
#include <ostream>
#include <string>

#include "data/file_api.h"
#include "data_files.h"
#include "platform/code_page.h"

namespace torvena {

enum class DumpFormat { Text, Csv, ExcelCsv };

// Reads the whole file first, then writes it to `out` in UTF-8, the texts converted through
// `codePage`, so a failed read writes nothing. Throws IoError when the file cannot be opened or
// read.
void dumpDataFile(FileApi& api, const CodePage& codePage, const std::string& path, DataKind kind, DumpFormat format,
                  std::ostream& out);

} // namespace torvena
