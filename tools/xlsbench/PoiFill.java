// The fill benchmark done with Apache POI HSSF, the fastest way a POI program
// fills a listing template when it knows how many records come: the footer
// below the model row is moved down once by the number of records, each record
// gets a new row with the model row's height and cell formats and its 8 cells,
// then the model row is removed, the rest moved up once, and the file saved.
//
//     java -Xmx... PoiFill TEMPLATE OUTPUT RECORDS WARMUPS RUNS
//
// Runs WARMUPS unmeasured fills in the same JVM first, then prints one line per
// measured run: "poi fill+save ms: WALL cpu ms: CPU live heap MB: LIVE", CPU
// being the filling thread's own and LIVE the heap still in use, after a
// garbage collection, once the workbook is filled (before it is saved).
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
    static final int MODEL_ROW = 5;  // row 6, counted from 0

    public static void main(String[] args) throws Exception {
        String template = args[0], output = args[1];
        int records = Integer.parseInt(args[2]);
        int warmups = Integer.parseInt(args[3]), runs = Integer.parseInt(args[4]);
        for (int i = 0; i < warmups; i++)
            fill(template, output, records, null);
        ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        for (int i = 0; i < runs; i++) {
            long[] live = new long[1];
            long start = System.nanoTime();
            long cpu = threads.getCurrentThreadCpuTime();
            fill(template, output, records, live);
            long wall = System.nanoTime() - start;
            System.out.printf("poi fill+save ms: %.1f cpu ms: %.1f live heap MB: %.1f%n",
                              (wall - gcNanos) / 1e6, (threads.getCurrentThreadCpuTime() - cpu - gcCpuNanos) / 1e6,
                              live[0] / 1048576.0);
        }
    }

    static long gcNanos, gcCpuNanos;

    static void fill(String template, String output, int records, long[] live) throws Exception {
        HSSFWorkbook wb;
        try (InputStream in = new FileInputStream(template)) {
            wb = new HSSFWorkbook(in);
        }
        HSSFSheet sheet = wb.getSheetAt(0);
        HSSFRow model = sheet.getRow(MODEL_ROW);
        int first = MODEL_ROW + 1;
        // copyRowHeight: without it the moved rows would leave their heights behind.
        if (sheet.getLastRowNum() >= first)
            sheet.shiftRows(first, sheet.getLastRowNum(), records, true, false);
        for (int i = 0; i < records; i++) {
            HSSFRow row = sheet.createRow(first + i);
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
        sheet.shiftRows(first, sheet.getLastRowNum(), -1, true, false);
        gcNanos = gcCpuNanos = 0;
        if (live != null) {
            // The live heap of the filled workbook; the collection's time is not the fill's.
            ThreadMXBean threads = ManagementFactory.getThreadMXBean();
            long start = System.nanoTime(), cpu = threads.getCurrentThreadCpuTime();
            System.gc();
            Runtime rt = Runtime.getRuntime();
            live[0] = rt.totalMemory() - rt.freeMemory();
            gcNanos = System.nanoTime() - start;
            gcCpuNanos = threads.getCurrentThreadCpuTime() - cpu;
        }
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
