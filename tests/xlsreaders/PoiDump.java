// Prints, as JSON, what Apache POI HSSF reads from .xls files: the same shape as
// xlrd_dump.py plus what only POI sees (formula text, pictures, shapes, charts).
// Several paths give a JSON array, one object per file, in one JVM start.
// A first argument --values-only leaves out the cells' formats.
// A file POI rejects gives {"error": "..."}; the exit status stays 0.
import java.io.File;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;

import org.apache.poi.ddf.EscherDgRecord;
import org.apache.poi.ddf.EscherDggRecord;
import org.apache.poi.hssf.model.DrawingManager2;
import org.apache.poi.hssf.record.ObjRecord;
import org.apache.poi.hssf.record.RowRecord;
import org.apache.poi.hssf.record.CommonObjectDataSubRecord;
import org.apache.poi.hssf.usermodel.*;
import org.apache.poi.poifs.filesystem.POIFSFileSystem;
import org.apache.poi.ss.usermodel.Cell;
import org.apache.poi.ss.usermodel.CellType;
import org.apache.poi.ss.usermodel.FormulaError;
import org.apache.poi.ss.usermodel.Row;
import org.apache.poi.ss.util.CellRangeAddress;

public class PoiDump {
    private final StringBuilder out = new StringBuilder();
    private boolean valuesOnly;

    public static void main(String[] args) {
        PoiDump d = new PoiDump();
        int first = 0;
        if (args.length > 0 && args[0].equals("--values-only")) {
            d.valuesOnly = true;
            first = 1;
        }
        int files = args.length - first;
        if (files != 1) d.out.append('[');
        for (int i = first; i < args.length; i++) {
            if (i > first) d.out.append(',');
            d.file(args[i]);
        }
        if (files != 1) d.out.append(']');
        System.out.print(d.out);
        System.out.flush();
    }

    private void file(String path) {
        int mark = out.length();
        try (POIFSFileSystem fs = new POIFSFileSystem(new File(path), true);
             HSSFWorkbook wb = new HSSFWorkbook(fs.getRoot(), true)) {
            workbook(wb);
        } catch (Throwable e) {  // any rejection by POI is the answer, not a harness failure
            out.setLength(mark);
            out.append("{\"reader\":\"poi\",\"error\":").append(str(e.getClass().getSimpleName() + ": " + e.getMessage())).append('}');
        }
    }

    private void workbook(HSSFWorkbook wb) throws Exception {
        out.append("{\"reader\":\"poi\",\"activeSheet\":").append(wb.getActiveSheetIndex());
        out.append(",\"firstVisibleTab\":").append(wb.getFirstVisibleTab());
        out.append(",\"xfCount\":").append(wb.getNumCellStyles());
        out.append(",\"pictureData\":[");
        List<HSSFPictureData> all = wb.getAllPictures();
        for (int i = 0; i < all.size(); i++) {
            if (i > 0) out.append(',');
            out.append("{\"mime\":").append(str(all.get(i).getMimeType()))
               .append(",\"size\":").append(all.get(i).getData().length)
               .append(",\"sha1\":").append(str(sha1(all.get(i).getData()))).append('}');
        }
        out.append("],\"names\":[");
        for (int i = 0; i < wb.getNumberOfNames(); i++) {
            if (i > 0) out.append(',');
            HSSFName n = wb.getNameAt(i);
            String refers;
            try { refers = n.getRefersToFormula(); } catch (RuntimeException e) { refers = "?"; }
            out.append("{\"name\":").append(str(n.getNameName())).append(",\"refersTo\":").append(str(refers)).append('}');
        }
        out.append("],\"palette\":{");
        HSSFPalette palette = wb.getCustomPalette();
        for (short i = 8; i < 64; i++) {
            short[] t = palette.getColor(i).getTriplet();
            if (i > 8) out.append(',');
            out.append('"').append(i).append("\":[").append(t[0]).append(',').append(t[1]).append(',').append(t[2]).append(']');
        }
        out.append("},\"sheets\":[");
        for (int s = 0; s < wb.getNumberOfSheets(); s++) {
            if (s > 0) out.append(',');
            sheet(wb, wb.getSheetAt(s));
        }
        out.append(']');
        drawingGroup(wb);
        out.append('}');
    }

    private void sheet(HSSFWorkbook wb, HSSFSheet sheet) throws Exception {
        out.append("{\"name\":").append(str(sheet.getSheetName()));
        out.append(",\"selected\":").append(sheet.isSelected()).append(",\"active\":").append(sheet.isActive());
        out.append(",\"header\":").append(str(sheet.getHeader().getLeft() + "|" + sheet.getHeader().getCenter() + "|" + sheet.getHeader().getRight()));
        out.append(",\"footer\":").append(str(sheet.getFooter().getLeft() + "|" + sheet.getFooter().getCenter() + "|" + sheet.getFooter().getRight()));
        out.append(",\"landscape\":").append(sheet.getPrintSetup().getLandscape());
        out.append(",\"paperSize\":").append(sheet.getPrintSetup().getPaperSize());
        out.append(",\"cells\":[");
        boolean first = true;
        int maxCol = 0;
        for (Row row : sheet) {
            maxCol = Math.max(maxCol, row.getLastCellNum());
            for (Cell cell : row) {
                if (!first) out.append(',');
                first = false;
                cell(wb, (HSSFCell) cell);
            }
        }
        out.append("],\"merges\":[");
        for (int i = 0; i < sheet.getNumMergedRegions(); i++) {
            CellRangeAddress m = sheet.getMergedRegion(i);
            if (i > 0) out.append(',');
            out.append('[').append(m.getFirstRow()).append(',').append(m.getFirstColumn()).append(',')
               .append(m.getLastRow()).append(',').append(m.getLastColumn()).append(']');
        }
        out.append("],\"rows\":[");
        Method rowRecord = HSSFRow.class.getDeclaredMethod("getRowRecord");
        rowRecord.setAccessible(true);
        first = true;
        for (Row row : sheet) {
            RowRecord rec = (RowRecord) rowRecord.invoke(row);
            if (!first) out.append(',');
            first = false;
            out.append("{\"r\":").append(row.getRowNum()).append(",\"height\":").append(rec.getHeight() & 0x7FFF)
               .append(",\"custom\":").append(rec.getBadFontHeight()).append(",\"hidden\":").append(rec.getZeroHeight()).append('}');
        }
        out.append("],\"columns\":[");
        for (int c = 0; c <= Math.max(maxCol, 16); c++) {
            if (c > 0) out.append(',');
            out.append("{\"c\":").append(c).append(",\"width\":").append(sheet.getColumnWidth(c))
               .append(",\"hidden\":").append(sheet.isColumnHidden(c)).append('}');
        }
        // POI names the last row before a break; the JSON holds the first row of the new page.
        out.append("],\"rowBreaks\":[");
        int[] breaks = sheet.getRowBreaks();
        for (int i = 0; i < breaks.length; i++) {
            if (i > 0) out.append(',');
            out.append(breaks[i] + 1);
        }
        HSSFPatriarch patriarch = sheet.getDrawingPatriarch();
        out.append("],\"shapes\":[");
        shapes(patriarch);
        out.append(']');
        // The drawing's own account of its shapes (the OfficeArt DG record).
        EscherDgRecord dg = patriarch == null ? null : (EscherDgRecord) patriarch.getBoundAggregate().findFirstWithId(EscherDgRecord.RECORD_ID);
        if (dg != null)
            out.append(",\"dg\":{\"dgId\":").append(dg.getDrawingGroupId()).append(",\"shapes\":").append(dg.getNumShapes())
               .append(",\"lastSpid\":").append(dg.getLastMSOSPID()).append('}');
        out.append(",\"charts\":[");
        HSSFChart[] charts = HSSFChart.getSheetCharts(sheet);
        for (int i = 0; i < charts.length; i++) {
            if (i > 0) out.append(',');
            String title = charts[i].getChartTitle();
            out.append("{\"title\":").append(str(title == null ? "" : title))
               .append(",\"series\":").append(charts[i].getSeries().length).append('}');
        }
        out.append("]}");
    }

    // The workbook's account of all drawings (the OfficeArt DGG record).
    private void drawingGroup(HSSFWorkbook wb) {
        DrawingManager2 drawings = wb.getInternalWorkbook().getDrawingManager();
        if (drawings == null) return;
        EscherDggRecord dgg = drawings.getDgg();
        out.append(",\"dgg\":{\"spidMax\":").append(dgg.getShapeIdMax()).append(",\"shapesSaved\":").append(dgg.getNumShapesSaved())
           .append(",\"drawingsSaved\":").append(dgg.getDrawingsSaved()).append(",\"clusters\":[");
        EscherDggRecord.FileIdCluster[] clusters = dgg.getFileIdClusters();
        for (int i = 0; i < clusters.length; i++) {
            if (i > 0) out.append(',');
            out.append('[').append(clusters[i].getDrawingGroupId()).append(',').append(clusters[i].getNumShapeIdsUsed()).append(']');
        }
        out.append("]}");
    }

    private void shapes(HSSFPatriarch patriarch) throws Exception {
        if (patriarch == null) return;
        Method objRecord = HSSFShape.class.getDeclaredMethod("getObjRecord");
        objRecord.setAccessible(true);
        Method shapeId = HSSFShape.class.getDeclaredMethod("getShapeId");
        shapeId.setAccessible(true);
        boolean first = true;
        for (HSSFShape shape : patriarch.getChildren()) {
            if (!first) out.append(',');
            first = false;
            ObjRecord obj = (ObjRecord) objRecord.invoke(shape);
            int objectType = -1;
            if (obj != null && !obj.getSubRecords().isEmpty() && obj.getSubRecords().get(0) instanceof CommonObjectDataSubRecord)
                objectType = ((CommonObjectDataSubRecord) obj.getSubRecords().get(0)).getObjectType();
            out.append("{\"kind\":").append(str(shape.getClass().getSimpleName())).append(",\"objectType\":").append(objectType)
               .append(",\"spid\":").append(shapeId.invoke(shape));
            if (shape.getAnchor() instanceof HSSFClientAnchor) {
                HSSFClientAnchor a = (HSSFClientAnchor) shape.getAnchor();
                out.append(",\"anchor\":[").append(a.getRow1()).append(',').append(a.getCol1()).append(',')
                   .append(a.getRow2()).append(',').append(a.getCol2()).append("],\"offsets\":[")
                   .append(a.getDx1()).append(',').append(a.getDy1()).append(',').append(a.getDx2()).append(',')
                   .append(a.getDy2()).append("],\"anchorType\":").append(a.getAnchorType().value);
            }
            if (shape instanceof HSSFPicture) {
                HSSFPictureData data = ((HSSFPicture) shape).getPictureData();
                out.append(",\"mime\":").append(str(data == null ? "" : data.getMimeType()))
                   .append(",\"size\":").append(data == null ? 0 : data.getData().length)
                   .append(",\"sha1\":").append(str(data == null ? "" : sha1(data.getData())));
            }
            out.append('}');
        }
    }

    private void cell(HSSFWorkbook wb, HSSFCell cell) {
        out.append("{\"r\":").append(cell.getRowIndex()).append(",\"c\":").append(cell.getColumnIndex()).append(',');
        CellType type = cell.getCellType();
        if (type == CellType.FORMULA) {
            String formula;
            try { formula = cell.getCellFormula(); } catch (RuntimeException e) { formula = "?"; }
            out.append("\"f\":").append(str(formula)).append(',');
            type = cell.getCachedFormulaResultType();
        }
        switch (type) {
            case STRING: out.append("\"t\":\"text\",\"v\":").append(str(cell.getRichStringCellValue().getString())); break;
            case NUMERIC: out.append("\"t\":\"number\",\"v\":").append(num(cell.getNumericCellValue())); break;
            case BOOLEAN: out.append("\"t\":\"bool\",\"v\":").append(cell.getBooleanCellValue()); break;
            case ERROR: {
                FormulaError e = FormulaError.forInt(cell.getErrorCellValue());
                out.append("\"t\":\"error\",\"v\":").append(str(e.getString()));
                break;
            }
            default: out.append("\"t\":\"blank\",\"v\":\"\""); break;
        }
        if (valuesOnly) {
            out.append('}');
            return;
        }
        HSSFCellStyle style = cell.getCellStyle();
        HSSFFont font = style.getFont(wb);
        out.append(",\"xf\":").append(style.getIndex())
           .append(",\"fontColour\":").append(font.getColor())
           .append(",\"bold\":").append(font.getBold())
           .append(",\"italic\":").append(font.getItalic())
           .append(",\"fontHeight\":").append(font.getFontHeight())
           .append(",\"fontName\":").append(str(font.getFontName()))
           .append(",\"numberFormat\":").append(str(style.getDataFormatString()))
           .append(",\"fillPattern\":").append(style.getFillPattern().getCode())
           .append(",\"fillColour\":").append(style.getFillForegroundColor())
           .append(",\"borders\":[").append(style.getBorderLeft().getCode()).append(',')
           .append(style.getBorderRight().getCode()).append(',').append(style.getBorderTop().getCode()).append(',')
           .append(style.getBorderBottom().getCode()).append(']')
           .append(",\"hAlign\":").append(style.getAlignment().getCode()).append('}');
    }

    private static String sha1(byte[] data) throws java.security.NoSuchAlgorithmException {
        StringBuilder hex = new StringBuilder();
        for (byte b : java.security.MessageDigest.getInstance("SHA-1").digest(data))
            hex.append(String.format("%02x", b));
        return hex.toString();
    }

    private static String num(double d) {
        if (Double.isNaN(d) || Double.isInfinite(d)) return "null";
        return Double.toString(d);
    }

    private static String str(String s) {
        StringBuilder b = new StringBuilder("\"");
        for (int i = 0; i < s.length(); i++) {
            char ch = s.charAt(i);
            switch (ch) {
                case '"': b.append("\\\""); break;
                case '\\': b.append("\\\\"); break;
                case '\n': b.append("\\n"); break;
                case '\r': b.append("\\r"); break;
                case '\t': b.append("\\t"); break;
                default:
                    if (ch < 0x20) b.append(String.format("\\u%04x", (int) ch));
                    else b.append(ch);
            }
        }
        return b.append('"').toString();
    }
}
