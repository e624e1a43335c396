// The fill benchmark done with Apache POI HSSF, the fastest way a POI program
// fills a listing template when it knows how many records come: the footer
// below the model row is moved down once by the number of records, each record
// gets a new row with the model row's height and cell formats and its 8 cells,
// then the model row is removed, the rest moved up once, and the file saved.
//
//     java -Xmx... PoiFill TEMPLATE OUTPUT RECORDS WARMUPS RUNS
//
// Runs unmeasured fills in the same JVM first: WARMUPS of them, or with "auto"
// as many as it takes for the fill's time to stop falling (rounds of ten
// fills until a round's median is within 2% of the round before), as a
// long-running program's fills would be. It prints "poi warm-up fills: N",
// then one line per measured run: "poi fill+save ms: WALL cpu ms: CPU live
// heap MB: LIVE", CPU being the whole JVM's (every thread's: the filling one,
// the garbage collector's and the compiler's, from Linux's per-thread
// schedstat, to the nanosecond) and LIVE the heap still in use, after a
// garbage collection, once the workbook is filled (before it is saved); that
// collection's time is left out of both.
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;

import org.apache.poi.hssf.usermodel.HSSFCell;
import org.apache.poi.hssf.usermodel.HSSFRow;
import org.apache.poi.hssf.usermodel.HSSFSheet;
import org.apache.poi.hssf.usermodel.HSSFWorkbook;
import org.apache.poi.ss.usermodel.Cell;

public class PoiFill {
    static final int MODEL_ROW = 5;  // row 6, counted from 0

    // The CPU time of all the JVM's threads, in nanoseconds (the JVM's own
    // process CPU time counts in ticks of 10 ms).
    static long processCpuNanos() throws Exception {
        long total = 0;
        try (DirectoryStream<Path> tasks = Files.newDirectoryStream(Paths.get("/proc/self/task"))) {
            for (Path task : tasks) {
                try {
                    String stat = new String(Files.readAllBytes(task.resolve("schedstat")));
                    total += Long.parseLong(stat.substring(0, stat.indexOf(' ')));
                } catch (java.nio.file.NoSuchFileException ended) {
                    // a thread that ended meanwhile
                }
            }
        }
        return total;
    }

    public static void main(String[] args) throws Exception {
        String template = args[0], output = args[1];
        int records = Integer.parseInt(args[2]);
        int runs = Integer.parseInt(args[4]);
        int warmups = args[3].equals("auto") ? warmUntilSteady(template, output, records)
                                             : warm(template, output, records, Integer.parseInt(args[3]));
        System.out.printf("poi warm-up fills: %d%n", warmups);
        for (int i = 0; i < runs; i++) {
            long[] live = new long[1];
            long start = System.nanoTime();
            long cpu = processCpuNanos();
            fill(template, output, records, live);
            long wall = System.nanoTime() - start;
            System.out.printf("poi fill+save ms: %.1f cpu ms: %.1f live heap MB: %.1f%n",
                              (wall - gcNanos) / 1e6, (processCpuNanos() - cpu - gcCpuNanos) / 1e6,
                              live[0] / 1048576.0);
        }
    }

    static int warm(String template, String output, int records, int fills) throws Exception {
        for (int i = 0; i < fills; i++)
            fill(template, output, records, null);
        return fills;
    }

    // Fills in rounds of ten until a round's median time is within 2% of the
    // round before (at least three rounds, at most fifty); returns the fills done.
    static int warmUntilSteady(String template, String output, int records) throws Exception {
        double before = Double.MAX_VALUE;
        for (int round = 1; ; round++) {
            double[] times = new double[10];
            for (int i = 0; i < times.length; i++) {
                long start = System.nanoTime();
                fill(template, output, records, null);
                times[i] = System.nanoTime() - start;
            }
            Arrays.sort(times);
            double median = (times[4] + times[5]) / 2;
            if ((round >= 3 && median >= 0.98 * before) || round == 50)
                return round * times.length;
            before = median;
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
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < records; i++) {
            HSSFRow row = sheet.createRow(first + i);
            row.setHeight(model.getHeight());
            for (Cell c : model)
                row.createCell(c.getColumnIndex()).setCellStyle(c.getCellStyle());
            cell(row, 0).setCellValue(i + 1);
            text.setLength(0);
            number(text, 1 + i % 28, 2).append('.');
            number(text, 1 + i % 12, 2).append('.');
            cell(row, 1).setCellValue(number(text, 2020 + i % 6, 4).toString());
            text.setLength(0);
            cell(row, 2).setCellValue(number(text.append("EXT-"), i, 5).toString());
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
            long start = System.nanoTime(), cpu = processCpuNanos();
            System.gc();
            Runtime rt = Runtime.getRuntime();
            live[0] = rt.totalMemory() - rt.freeMemory();
            gcNanos = System.nanoTime() - start;
            gcCpuNanos = processCpuNanos() - cpu;
        }
        try (OutputStream out = new FileOutputStream(output)) {
            wb.write(out);
        }
        wb.close();
    }

    // Appends `value` in decimal with at least `digits` digits.
    static StringBuilder number(StringBuilder to, int value, int digits) {
        String s = Integer.toString(value);
        for (int k = s.length(); k < digits; k++)
            to.append('0');
        return to.append(s);
    }

    static HSSFCell cell(HSSFRow row, int col) {
        HSSFCell c = row.getCell(col);
        return c != null ? c : row.createCell(col);
    }
}
