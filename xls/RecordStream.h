#pragma once
// Splitting a BIFF stream into records and writing records back, each one
// checked against the size limit of the format.
#include "xls/Bytes.h"

#include <vector>

namespace xls {

struct Record {
    std::uint16_t id = 0;
    Bytes data;
};

// Reads one record header and payload at the reader's position.
Record readRecord(Reader &in);

class RecordWriter {
public:
    // Writes one record; data longer than the limit is an engine fault.
    void write(std::uint16_t id, const Bytes &data);
    void write(const Record &r) { write(r.id, r.data); }
    // Writes data of any length as the record followed by CONTINUE records.
    void writeContinued(std::uint16_t id, const Bytes &data);
    std::size_t pos() const { return out_.size(); }
    Bytes &bytes() { return out_; }

private:
    Bytes out_;
};

}   // namespace xls
