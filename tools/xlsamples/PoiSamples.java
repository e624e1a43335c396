// Writes the Apache POI HSSF sample into the folder given as argument:
// poi-pictures-formats-two-sheets.xls: fonts, fills, borders, a custom palette
// colour, merged cells, row heights, a page break, a PNG and a JPEG picture,
// number, text, boolean, error and formatted empty cells, formulas with cached
// number and text results, a defined name, header and footer, two sheets with
// the second one active.
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import javax.imageio.ImageIO;

import org.apache.poi.hssf.usermodel.*;
import org.apache.poi.hssf.util.HSSFColor.HSSFColorPredefined;
import org.apache.poi.ss.usermodel.*;
import org.apache.poi.ss.util.CellRangeAddress;

public class PoiSamples {
    public static void main(String[] args) throws Exception {
        HSSFWorkbook wb = new HSSFWorkbook();
        HSSFSheet sheet = wb.createSheet("Equipamentos");
        HSSFSheet summary = wb.createSheet("Resumo");
        wb.getCustomPalette().setColorAtIndex((short) 0x30, (byte) 0x12, (byte) 0x34, (byte) 0x56);

        HSSFFont titleFont = wb.createFont();
        titleFont.setBold(true);
        titleFont.setFontHeightInPoints((short) 14);
        titleFont.setColor(HSSFColorPredefined.DARK_RED.getIndex());
        titleFont.setFontName("Courier New");
        HSSFCellStyle title = wb.createCellStyle();
        title.setFont(titleFont);
        title.setAlignment(HorizontalAlignment.CENTER);

        HSSFFont headFont = wb.createFont();
        headFont.setBold(true);
        headFont.setColor((short) 0x30);
        HSSFCellStyle head = wb.createCellStyle();
        head.setFont(headFont);
        head.setFillForegroundColor(HSSFColorPredefined.LIGHT_YELLOW.getIndex());
        head.setFillPattern(FillPatternType.SOLID_FOREGROUND);
        head.setBorderLeft(BorderStyle.THIN);
        head.setBorderRight(BorderStyle.THIN);
        head.setBorderTop(BorderStyle.MEDIUM);
        head.setBorderBottom(BorderStyle.MEDIUM);

        HSSFFont bodyFont = wb.createFont();
        bodyFont.setItalic(true);
        bodyFont.setColor(HSSFColorPredefined.BLUE.getIndex());
        HSSFCellStyle body = wb.createCellStyle();
        body.setFont(bodyFont);
        body.setBorderBottom(BorderStyle.DASHED);
        HSSFCellStyle money = wb.createCellStyle();
        money.cloneStyleFrom(body);
        money.setDataFormat(wb.createDataFormat().getFormat("#,##0.00"));
        HSSFCellStyle shaded = wb.createCellStyle();
        shaded.setFillForegroundColor(HSSFColorPredefined.LIGHT_GREEN.getIndex());
        shaded.setFillPattern(FillPatternType.SOLID_FOREGROUND);

        Row r0 = sheet.createRow(0);
        r0.setHeightInPoints(28);
        Cell t = r0.createCell(0);
        t.setCellValue("Equipamentos por piso");
        t.setCellStyle(title);
        for (int c = 1; c <= 4; c++) r0.createCell(c).setCellStyle(title);
        sheet.addMergedRegion(new CellRangeAddress(0, 0, 0, 4));

        String[] heads = {"Código", "Piso", "Quantidade", "Preço", "Verificado"};
        Row r2 = sheet.createRow(2);
        for (int c = 0; c < heads.length; c++) {
            Cell cell = r2.createCell(c);
            cell.setCellValue(heads[c]);
            cell.setCellStyle(head);
        }
        Object[][] rows = {
            {"EXT-100", "Piso 0", 4, 19.99, true},
            {"EXT-101", "Piso 1", 0, 1234.5, false},
            {"EXT-102", "Cobertura", 17, 0.3, true},
        };
        for (int i = 0; i < rows.length; i++) {
            Row row = sheet.createRow(3 + i);
            row.createCell(0).setCellValue((String) rows[i][0]);
            row.createCell(1).setCellValue((String) rows[i][1]);
            row.createCell(2).setCellValue((Integer) rows[i][2]);
            row.createCell(3).setCellValue((Double) rows[i][3]);
            row.createCell(4).setCellValue((Boolean) rows[i][4]);
            for (int c = 0; c < 5; c++) row.getCell(c).setCellStyle(c == 3 ? money : body);
        }
        sheet.getRow(4).setHeight((short) 500);

        Row r7 = sheet.createRow(7);
        r7.createCell(0).setCellValue("Total");
        r7.createCell(2).setCellFormula("SUM(C4:C6)");
        r7.createCell(3).setCellFormula("A4&\"/\"&B4");
        r7.createCell(4).setCellErrorValue(FormulaError.NA.getCode());
        r7.getCell(3).setCellStyle(money);

        Row r9 = sheet.createRow(9);
        for (int c = 0; c < 3; c++) r9.createCell(c).setCellStyle(shaded);  // formatted empty cells
        r9.createCell(5).setCellStyle(shaded);
        sheet.addMergedRegion(new CellRangeAddress(9, 10, 0, 1));
        sheet.setRowBreak(8);
        sheet.setColumnWidth(0, 14 * 256);
        sheet.setColumnWidth(1, 18 * 256);
        sheet.getHeader().setCenter("Equipamentos");
        sheet.getFooter().setRight("Página &P");
        sheet.getPrintSetup().setLandscape(true);

        HSSFName name = wb.createName();
        name.setNameName("Quantidades");
        name.setRefersToFormula("Equipamentos!$C$4:$C$6");

        HSSFPatriarch drawing = sheet.createDrawingPatriarch();
        int png = wb.addPicture(image("png"), Workbook.PICTURE_TYPE_PNG);
        int jpeg = wb.addPicture(image("jpeg"), Workbook.PICTURE_TYPE_JPEG);
        drawing.createPicture(new HSSFClientAnchor(0, 0, 0, 0, (short) 6, 1, (short) 8, 6), png);
        HSSFClientAnchor second = new HSSFClientAnchor(0, 0, 0, 0, (short) 6, 7, (short) 9, 12);
        second.setAnchorType(ClientAnchor.AnchorType.MOVE_DONT_RESIZE);
        drawing.createPicture(second, jpeg);

        summary.createRow(0).createCell(0).setCellValue("Quantidade total");
        summary.getRow(0).createCell(1).setCellFormula("SUM(Equipamentos!C4:C6)");
        summary.createRow(1).createCell(0).setCellValue("Primeiro piso");
        summary.getRow(1).createCell(1).setCellFormula("Equipamentos!B4");
        summary.createRow(2).createCell(0).setCellValue(-0.5);

        wb.getCreationHelper().createFormulaEvaluator().evaluateAll();  // cache the formula results
        wb.setActiveSheet(1);
        wb.setSelectedTab(1);
        sheet.setSelected(false);
        try (FileOutputStream out = new FileOutputStream(new File(args[0], "poi-pictures-formats-two-sheets.xls"))) {
            wb.write(out);
        }
    }

    // A small gradient with a white diagonal, the same drawing as the other sample writers use.
    private static byte[] image(String format) throws Exception {
        int w = 48, h = 32;
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                img.setRGB(x, y, Math.abs(x * h - y * w) < Math.max(w, h) ? 0xFFFFFF
                        : new Color(255 * x / (w - 1), 64, 255 * y / (h - 1)).getRGB());
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageIO.write(img, format, out);
        return out.toByteArray();
    }
}
