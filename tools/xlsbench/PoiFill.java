// The fill benchmark done with Apache POI HSSF, the way a POI program fills a
// listing template: for each of 10,000 records, open a row below the previous
// one (moving the footer down), copy the model row's formats and height into it
// and write its 8 cells; then remove the model row, move the rest up, save.
//
//     java PoiFill TEMPLATE OUTPUT WARMUPS RUNS
//
// Runs WARMUPS unmeasured fills in the same JVM first, then prints one line per
// measured run: "poi fill+save ms: WALL cpu ms: CPU" (CPU: the filling thread's own).
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.InputStream;
import java.io.OutputStream;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;

import org.apache.poi.hssf.usermodel.HSSFCell;
import org.apache.poi.hssf.usermodel.HSSFRow;
import org.apache.poi.hssf.usermodel.HSSFSheet;
import org.apache.poi.hssf.usermodel.HSSFWorkbook;
import org.apache.poi.ss.usermodel.Cell;

public class PoiFill {
    static final int RECORDS = 10_000;
    static final int MODEL_ROW = 5;  // row 6, counted from 0

    public static void main(String[] args) throws Exception {
        String template = args[0], output = args[1];
        int warmups = Integer.parseInt(args[2]), runs = Integer.parseInt(args[3]);
        for (int i = 0; i < warmups; i++)
            fill(template, output);
        ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        for (int i = 0; i < runs; i++) {
            long start = System.nanoTime();
            long cpu = threads.getCurrentThreadCpuTime();
            fill(template, output);
            System.out.printf("poi fill+save ms: %.1f cpu ms: %.1f%n", (System.nanoTime() - start) / 1e6,
                              (threads.getCurrentThreadCpuTime() - cpu) / 1e6);
        }
    }

    static void fill(String template, String output) throws Exception {
        HSSFWorkbook wb;
        try (InputStream in = new FileInputStream(template)) {
            wb = new HSSFWorkbook(in);
        }
        HSSFSheet sheet = wb.getSheetAt(0);
        HSSFRow model = sheet.getRow(MODEL_ROW);
        for (int i = 0; i < RECORDS; i++) {
            int r = MODEL_ROW + 1 + i;
            if (sheet.getLastRowNum() >= r)
                sheet.shiftRows(r, sheet.getLastRowNum(), 1);
            HSSFRow row = sheet.createRow(r);
            row.setHeight(model.getHeight());
            for (Cell c : model)
                row.createCell(c.getColumnIndex()).setCellStyle(c.getCellStyle());
            cell(row, 0).setCellValue(i + 1);
            cell(row, 1).setCellValue(String.format("%02d.%02d.%04d", 1 + i % 28, 1 + i % 12, 2020 + i % 6));
            cell(row, 2).setCellValue(String.format("EXT-%05d", i));
            cell(row, 3).setCellValue("Edifício A, sala " + (i % 300));
            cell(row, 4).setCellValue("Piso " + (i % 9));
            cell(row, 5).setCellValue(i % 17 == 0 ? "Fora de serviço" : "Operacional");
            cell(row, 6).setCellValue(6.0 + (i % 5) * 0.5);
            cell(row, 7).setCellValue(15.2 + (i % 7) * 0.1);
        }
        sheet.removeRow(model);
        sheet.shiftRows(MODEL_ROW + 1, sheet.getLastRowNum(), -1);
        try (OutputStream out = new FileOutputStream(output)) {
            wb.write(out);
        }
        wb.close();
    }

    static HSSFCell cell(HSSFRow row, int col) {
        HSSFCell c = row.getCell(col);
        return c != null ? c : row.createCell(col);
    }
}
