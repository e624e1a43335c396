#pragma once
// A sheet's drawing: the OfficeArt shapes spread over its MSODRAWING records,
// with the OBJ records between them. Anchors are changed in place; new and
// copied pictures are added as MSODRAWING + OBJ pairs after the last shape.
#include "xls/DrawingGroup.h"
#include "xls/FormulaRefs.h"
#include "xls/OfficeArt.h"

#include <vector>

namespace xls {

class SheetDrawing {
public:
    explicit SheetDrawing(std::vector<Record> &records);

    void moveAnchors(const RowMove &move);
    // The lowest row a shape's anchor reaches (0 without shapes).
    std::uint32_t lastAnchoredRow() const;
    // Copies the pictures anchored inside rows first..last to start at each
    // target row; false when those rows hold no picture.
    bool copyPictures(std::uint32_t first, std::uint32_t last, const std::vector<std::uint32_t> &targets,
                      DrawingGroup &group);
    void addPicture(DrawingGroup &group, std::uint32_t pib, const art::CellAnchor &anchor);

private:
    struct Shape {
        std::size_t start = 0, end = 0;   // in the joined drawing data
        std::size_t anchor = 0;           // ClientAnchor data, 0 when none
        std::size_t spid = 0;             // FSP data (the shape id), 0 when none
        std::uint32_t pib = 0;            // picture shown, 0 when none
    };
    struct Segment {
        std::size_t record, start;
    };
    void index();
    void set16At(std::size_t at, std::uint16_t v);
    void set32At(std::size_t at, std::uint32_t v);
    std::size_t segmentOf(std::size_t at) const;
    std::size_t insertionPoint() const;
    std::uint16_t nextObjId() const;
    std::uint32_t maxShapeId() const;
    void appendShape(DrawingGroup &group, Bytes shape, std::size_t spidAt, Bytes obj);

    std::vector<Record> &m_records;
    Bytes m_blob;
    std::vector<Segment> m_segments;
    std::vector<Shape> m_shapes;
    std::size_t m_fdg = 0;    // FDG header, when there is a drawing
    std::size_t m_spgr = 0;   // top group container header
    std::uint16_t m_dgid = 0;
};

}   // namespace xls
