#!/usr/bin/python3
"""Writes the workbook templates of Relatorios/ as .xlsx files.

Usage: make_templates.py OUTDIR

tools/make-templates.sh runs this script and converts its output to the
BIFF8 .xls files that the program fills (LibreOffice does the conversion).
The program writes values into fixed cells and copies fixed model rows; every
layout decision here serves those cells, so each builder names the rows and
columns it prepares.  Needs Debian's python3-openpyxl (/usr/bin/python3).
"""

import os
import sys

from openpyxl import Workbook
from openpyxl.chart import BarChart, LineChart, Reference
from openpyxl.chart.data_source import NumFmt
from openpyxl.chart.text import RichText, Text
from openpyxl.chart.title import Title
from openpyxl.drawing.text import CharacterProperties, Font as TextFont, Paragraph, ParagraphProperties
from openpyxl.drawing.text import RegularTextRun, RichTextProperties
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.utils import get_column_letter
from openpyxl.utils.indexed_list import IndexedList
from openpyxl.worksheet.page import PageMargins
from openpyxl.worksheet.pagebreak import Break

# --- house style --------------------------------------------------------------

FONT = "Arial"
NAVY = "1F3864"
BLUE = "2E75B6"
BAND = "DCE6F1"      # light fill of heading bands and label columns
SHADE = "F2F2F2"     # fill of the upper levels of a tree listing
GREY = "595959"
RULE = "A6A6A6"
RED = "C00000"
WHITE = "FFFFFF"

BRAND = "QUELVORN"
BRAND_LINE = "Facility Management · Segurança contra incêndio"

THIN = Side(style="thin", color=RULE)
MEDIUM = Side(style="medium", color=NAVY)
BOX = Border(left=THIN, right=THIN, top=THIN, bottom=THIN)

DATE_TEXT_FORMAT = '"Emitido em "@'   # the date is written as text "dd.mm.yyyy"

EQUIPMENT_TYPES = ["Extintores", "Hidrantes", "Portas CF", "Sprinklers", "Botoeiras",
                   "Sensores", "Centrais monit.", "Chaves de fluxo", "Válv. recalque",
                   "Hidr. urbanos"]


def font(size=9, bold=False, italic=False, color="000000"):
    return Font(name=FONT, size=size, bold=bold, italic=italic, color=color)


def fill(color):
    return PatternFill(fill_type="solid", start_color=color, end_color=color)


def new_workbook():
    wb = Workbook()
    # Cells without a style of their own take the workbook's first font.
    wb._fonts = IndexedList([font()])
    wb._named_styles["Normal"].font = font()
    return wb


def style(ws, ref, font_=None, fill_=None, border=None, align=None, number_format=None):
    """Applies the given attributes to every cell of a range ("A1" or "A1:C3")."""
    cells = ws[ref]
    if not isinstance(cells, tuple):
        cells = ((cells,),)
    elif not isinstance(cells[0], tuple):
        cells = (cells,)
    for row in cells:
        for cell in row:
            if font_ is not None:
                cell.font = font_
            if fill_ is not None:
                cell.fill = fill_
            if border is not None:
                cell.border = border
            if align is not None:
                cell.alignment = align
            if number_format is not None:
                cell.number_format = number_format


def rng(r1, c1, r2=None, c2=None):
    r2 = r1 if r2 is None else r2
    c2 = c1 if c2 is None else c2
    return f"{get_column_letter(c1)}{r1}:{get_column_letter(c2)}{r2}"


def put(ws, row, col, value=None, last_col=None, last_row=None, **attrs):
    """Writes a value (or only a format) into a cell, merging it over a block when asked."""
    last_col = last_col or col
    last_row = last_row or row
    area = rng(row, col, last_row, last_col)
    style(ws, area, **attrs)
    if (last_col, last_row) != (col, row):
        ws.merge_cells(area)
    if value is not None:
        ws.cell(row, col, value)


def widths(ws, values):
    for col, width in enumerate(values, start=1):
        ws.column_dimensions[get_column_letter(col)].width = width


def heights(ws, rows, height):
    for r in rows:
        ws.row_dimensions[r].height = height



def page_setup(ws, landscape=False, repeat_rows=None, breaks_after=(), scale=None, column_breaks_after=(),
               repeat_cols=None):
    """A4, fitted to the page width, footer with the page number. A sheet
    wider than a page is printed at `scale` percent instead, its pages across
    ending after `column_breaks_after`; each repeats `repeat_cols`, and the
    pages go across before down, so that those of one block of rows follow
    each other."""
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.orientation = "landscape" if landscape else "portrait"
    if scale:
        ws.page_setup.scale = scale
        ws.sheet_properties.pageSetUpPr.fitToPage = False
    else:
        ws.page_setup.fitToWidth = 1
        ws.page_setup.fitToHeight = 0
        ws.sheet_properties.pageSetUpPr.fitToPage = True
    for col in column_breaks_after:
        ws.col_breaks.append(Break(id=col))
    ws.print_options.horizontalCentered = not scale
    ws.page_margins = PageMargins(left=0.5, right=0.5, top=0.6, bottom=0.7, header=0.3, footer=0.3)
    if repeat_rows:
        # Absolute rows: LibreOffice takes relative ones ("1:5") for a plain
        # name, and the rows are then repeated on no page.
        ws.print_title_rows = repeat_rows
    if repeat_cols:
        ws.print_title_cols = repeat_cols
        ws.page_setup.pageOrder = "overThenDown"
    for row in breaks_after:
        ws.row_breaks.append(Break(id=row))
    ws.oddFooter.left.text = f"{BRAND} · Facility Management"
    ws.oddFooter.right.text = "Página &P de &N"
    for part in (ws.oddFooter.left, ws.oddFooter.right):
        part.size = 8
        part.font = FONT
    ws.sheet_view.showGridLines = False


# --- listings: title in row 1, date in row 3, headings in row 5, model row 6 ---

ID, NUM, DAYS, DATE, CODE, TEXT, LONG = "id", "num", "days", "date", "code", "text", "long"

# Every cell that holds a text wraps it: the program makes a row as tall as
# the lines of its texts, so that no text is cut on paper.
CELL_FORMATS = {
    # kind: horizontal alignment, number format, wrap
    ID: ("center", "0", False),
    NUM: ("center", "0", False),
    DAYS: ("center", '0;[Red]-0;0', False),   # expired records show in red
    DATE: ("center", "@", False),
    CODE: ("center", "@", True),
    TEXT: ("left", "@", True),
    LONG: ("left", "@", True),
}


def model_cell(ws, row, col, kind, shade=None, **font_attrs):
    horizontal, number_format, wrap = CELL_FORMATS[kind]
    put(ws, row, col, font_=font(**font_attrs), border=BOX,
        fill_=fill(shade) if shade else None, number_format=number_format,
        align=Alignment(horizontal=horizontal, vertical="center", wrap_text=wrap,
                        indent=1 if horizontal == "left" else 0))


def heading_cell(ws, row, col, text, last_col=None):
    put(ws, row, col, text, last_col=last_col, font_=font(8, bold=True, color=WHITE), fill_=fill(NAVY),
        border=Border(left=Side(style="thin", color=WHITE), right=Side(style="thin", color=WHITE),
                      top=THIN, bottom=THIN),
        align=Alignment(horizontal="center", vertical="center", wrap_text=True))


def listing_header(ws, title_col, subtitle, ncols, title_last_col=None):
    """Rows 1 to 4: the title cell (merged to `title_last_col`, its text
    wrapped there), the kind of listing, the date cell."""
    put(ws, 1, title_col, last_col=title_last_col or ncols, font_=font(14, bold=True, color=NAVY),
        align=Alignment(vertical="center", wrap_text=True))
    put(ws, 2, title_col, subtitle, font_=font(9, bold=True, color=GREY))
    put(ws, 3, title_col, font_=font(8, color=GREY), number_format=DATE_TEXT_FORMAT)
    ws.row_dimensions[1].height = 24
    ws.row_dimensions[4].height = 8
    # a navy rule under the title block
    style(ws, rng(4, 1, 4, ncols), border=Border(top=MEDIUM))


def closing_rule(ws, row, ncols):
    """The row below the model row ends the table wherever the records push it."""
    style(ws, rng(row, 1, row, ncols), border=Border(top=MEDIUM))


def simple_listing(subtitle, columns, title_col=1, landscape=False, freeze="A6"):
    """columns: (heading, kind, width) per column, from column 1."""
    wb = new_workbook()
    ws = wb.active
    ws.title = "Listagem"
    ncols = len(columns)
    widths(ws, [w for _, _, w in columns])
    listing_header(ws, title_col, subtitle, ncols)
    for col, (heading, kind, _) in enumerate(columns, start=1):
        heading_cell(ws, 5, col, heading)
        model_cell(ws, 6, col, kind)
    ws.row_dimensions[5].height = 30
    ws.row_dimensions[6].height = 15
    closing_rule(ws, 7, ncols)
    ws.freeze_panes = freeze
    page_setup(ws, landscape=landscape, repeat_rows="$1:$5")
    return wb


def listing_equipment_extinguishers():
    return simple_listing("LISTAGEM DE EXTINTORES", [
        ("N.º", ID, 7), ("Última vistoria", DATE, 11), ("Código", CODE, 12), ("Piso", CODE, 8),
        ("Designação / localização", TEXT, 46), ("Posição na planta", NUM, 9),
        ("Ficha", NUM, 8), ("N.º de fabricante", CODE, 13)])


def listing_equipment():
    return simple_listing("LISTAGEM DE EQUIPAMENTOS", [
        ("N.º", ID, 7), ("Última vistoria", DATE, 11), ("Código", CODE, 13), ("Piso", CODE, 9),
        ("Designação / localização", TEXT, 60)])


def listing_validity():
    return simple_listing("PRAZOS DE VALIDADE DOS EQUIPAMENTOS", [
        ("N.º", ID, 7), ("Validade", DATE, 11), ("Dias até expirar", DAYS, 9), ("Código", CODE, 12),
        ("Piso", CODE, 8), ("Designação / localização", TEXT, 52)])


def listing_validity_all():
    return simple_listing("PRAZOS DE VALIDADE DE TODOS OS EQUIPAMENTOS DO TIPO", [
        ("N.º", ID, 7), ("Validade", DATE, 11), ("Dias até expirar", DAYS, 9), ("Código", CODE, 12),
        ("Piso", CODE, 8), ("Designação / localização", TEXT, 42), ("Processo", TEXT, 40)],
        landscape=True)


def listing_works():
    return simple_listing("LISTAGEM DE OBRAS E RESPECTIVAS VISTORIAS", [
        ("N.º", ID, 7), ("Obra", TEXT, 48), ("Piso", CODE, 9), ("Última vistoria", DATE, 11),
        ("Início", DATE, 11), ("Fim", DATE, 11)])


def listing_route_definition():
    # Columns 5 to 7 stay empty: they are where routes are planned by hand.
    return simple_listing("EQUIPAMENTOS ACTIVOS POR PISO, TIPO E CÓDIGO", [
        ("N.º", ID, 7), ("Última vistoria", DATE, 11), ("Código", CODE, 12), ("Piso", CODE, 8),
        ("Vistoria", CODE, 9), ("Roteiro", CODE, 9), ("Ordem", CODE, 7),
        ("Designação / localização", TEXT, 44), ("N.º de fabricante", CODE, 13)],
        title_col=2, landscape=True)


def listing_forms_and_routes():
    """One model row serves the three levels: form (columns 1-2), route (3-4),
    equipment (5-13); the shading of the upper levels draws the tree."""
    wb = new_workbook()
    ws = wb.active
    ws.title = "Listagem"
    columns = [("N.º", ID, 6), ("Vistoria", TEXT, 20), ("N.º", ID, 6), ("Roteiro", TEXT, 20),
               ("N.º", ID, 6), ("Código", CODE, 11), ("Piso", CODE, 7),
               ("Designação / localização", TEXT, 36), ("Última vistoria", DATE, 11),
               ("Ficha", CODE, 7), ("N.º de fabricante", CODE, 12), ("Posição na planta", NUM, 8),
               ("Observações", LONG, 34)]
    ncols = len(columns)
    widths(ws, [w for _, _, w in columns])
    listing_header(ws, 8, "Formulários de vistoria activos, com os seus roteiros e equipamentos", ncols)
    ws.row_dimensions[4].height = 16
    style(ws, rng(4, 1, 4, ncols), border=Border())
    heading_cell(ws, 4, 1, "FORMULÁRIO DE VISTORIA", last_col=2)
    heading_cell(ws, 4, 3, "ROTEIRO", last_col=4)
    heading_cell(ws, 4, 5, "EQUIPAMENTO", last_col=ncols)
    for col, (heading, kind, _) in enumerate(columns, start=1):
        heading_cell(ws, 5, col, heading)
        shade = BAND if col <= 2 else SHADE if col <= 4 else None
        model_cell(ws, 6, col, kind, shade=shade, bold=col <= 4)
    ws.row_dimensions[5].height = 30
    ws.row_dimensions[6].height = 15
    closing_rule(ws, 7, ncols)
    ws.freeze_panes = "A6"
    page_setup(ws, landscape=True, repeat_rows="$1:$5")
    return wb


def listing_open_problems():
    """Model rows 6 (equipment) and 8 (question); rows 7 and 9 are spacers that
    go with them.  The question row's height is read and doubled for long texts."""
    wb = new_workbook()
    ws = wb.active
    ws.title = "Listagem"
    columns = [("N.º", ID, 7), ("Última vistoria", DATE, 11), ("Código", CODE, 12), ("Piso", CODE, 8),
               ("Designação / localização  ·  questões com problemas em aberto", TEXT, 80),
               ("N.º de fabricante", CODE, 13), ("Posição na planta", NUM, 9)]
    ncols = len(columns)
    widths(ws, [w for _, _, w in columns])
    listing_header(ws, 2, "EQUIPAMENTOS COM PROBLEMAS EM ABERTO NA ÚLTIMA VISTORIA", ncols)
    for col, (heading, kind, _) in enumerate(columns, start=1):
        heading_cell(ws, 5, col, heading)
        model_cell(ws, 6, col, kind, shade=BAND, bold=True)
    ws.row_dimensions[5].height = 30
    ws.row_dimensions[6].height = 15
    # question row: only column 5 holds text; the row reads as a note under its equipment
    for col in range(1, ncols + 1):
        put(ws, 8, col, border=Border(left=THIN if col == 1 else None, right=THIN if col == ncols else None))
    put(ws, 8, 5, font_=font(9, italic=True, color=RED), border=Border(left=THIN, right=THIN),
        align=Alignment(horizontal="left", vertical="top", wrap_text=True, indent=2), number_format="@")
    ws.row_dimensions[8].height = 13
    heights(ws, (7, 9), 4)
    closing_rule(ws, 10, ncols)
    ws.freeze_panes = "A6"
    page_setup(ws, landscape=True, repeat_rows="$1:$5")
    return wb


# Validity processes of the installation-state listing: label, last done, expiry
# in three columns per group (processes of different types share a group).
STATE_GROUPS = [(14, "PORTAS CF · 1 mês"), (17, "CO2 · SPRINKLERS · 6 meses"),
                (20, "PQS/AP/E · HIDRANTES · 12 meses"), (23, "EXTINTORES · TESTE HIDR. · 5 anos")]


# The installation-state listing is three landscape pages wide, at 90 %: its
# 8-point text prints at 7.2 points. The item's columns (A to F) and the
# heading rows repeat on every page; the first page holds the item's state
# and identification (to column M), the second the first two validity groups,
# the third the last two and the routes.
STATE_ITEM_COLUMNS = 6
STATE_SCALE = 90
STATE_PAGE_ENDS = (13, 19)


def listing_installation_state():
    wb = new_workbook()
    ws = wb.active
    ws.title = "Listagem"
    columns = [("N.º", ID, 6), ("Tipo", TEXT, 15), ("Última vistoria", DATE, 10), ("Código", CODE, 11),
               ("Piso", CODE, 6), ("Designação / localização", TEXT, 22),
               ("Validade expirada", CODE, 8.5), ("Problema em aberto", CODE, 8.5),
               ("Posição na planta", NUM, 8), ("Ficha", NUM, 6), ("N.º de fabricante", CODE, 11),
               ("Notas", TEXT, 10), ("Visto", CODE, 5)]
    for _ in STATE_GROUPS:
        columns += [("Processo", CODE, 12), ("Última", DATE, 9), ("Validade", DATE, 9)]
    columns += [("Vistorias (ids)", TEXT, 9), ("Roteiros (ids)", TEXT, 9)]
    ncols = len(columns)
    widths(ws, [w for _, _, w in columns])
    # The title stays within the repeated columns, which every page prints.
    listing_header(ws, 1, "ESTADO DOS EQUIPAMENTOS ACTIVOS: VALIDADES, PROBLEMAS E ROTEIROS", ncols,
                   title_last_col=STATE_ITEM_COLUMNS)
    ws.row_dimensions[4].height = 16
    style(ws, rng(4, 1, 4, ncols), border=Border())
    heading_cell(ws, 4, 1, "EQUIPAMENTO", last_col=STATE_ITEM_COLUMNS)
    heading_cell(ws, 4, STATE_ITEM_COLUMNS + 1, "ESTADO E IDENTIFICAÇÃO", last_col=13)
    for first, text in STATE_GROUPS:
        heading_cell(ws, 4, first, text, last_col=first + 2)
    heading_cell(ws, 4, 26, "ROTEIROS", last_col=27)
    for col, (heading, kind, _) in enumerate(columns, start=1):
        heading_cell(ws, 5, col, heading)
        marks = col in (7, 8)
        process = 14 <= col <= 25 and (col - 14) % 3 == 0
        model_cell(ws, 6, col, kind, shade=BAND if process else None,
                   bold=marks, color=RED if marks else "000000", size=8)
    ws.row_dimensions[5].height = 36
    ws.row_dimensions[6].height = 14
    closing_rule(ws, 7, ncols)
    ws.freeze_panes = "G6"
    page_setup(ws, landscape=True, repeat_rows="$1:$5", scale=STATE_SCALE, column_breaks_after=STATE_PAGE_ENDS,
               repeat_cols="$A:$" + get_column_letter(STATE_ITEM_COLUMNS))
    return wb


# --- the cover page shared by the one-record sheets and the yearly analyses ------
# Row 8 holds the installation, (45, 24) the date; page 2 starts at row 47.
# The cover is nearly as tall as a printed page (695 of the 748 points between
# the margins of a portrait A4 page), leaving room for a long installation name:
# the photo reports take it for the height of a page.

COVER_ROWS = 46
DATE_COL = 24


def cover(ws, ncols, title, subtitle, scope, contents):
    heights(ws, range(1, COVER_ROWS + 1), 15)
    put(ws, 1, 1, last_col=ncols, fill_=fill(NAVY))
    ws.row_dimensions[1].height = 6
    put(ws, 2, 1, BRAND, last_col=8, font_=font(11, bold=True, color=NAVY), align=Alignment(vertical="center"))
    put(ws, 2, 9, BRAND_LINE, last_col=ncols, font_=font(8, color=GREY),
        align=Alignment(horizontal="right", vertical="center"))
    ws.row_dimensions[2].height = 20
    style(ws, rng(3, 1, 3, ncols), border=Border(top=THIN))
    put(ws, 5, 1, title, last_col=ncols, font_=font(20, bold=True, color=NAVY),
        align=Alignment(vertical="center"))
    ws.row_dimensions[5].height = 32
    put(ws, 6, 1, subtitle, last_col=ncols, font_=font(10, color=GREY))
    put(ws, 7, 1, "INSTALAÇÃO", last_col=ncols, font_=font(7, bold=True, color=BLUE),
        align=Alignment(vertical="bottom"))
    put(ws, 8, 1, last_col=ncols, font_=font(16, bold=True, color="000000"),
        border=Border(bottom=MEDIUM), align=Alignment(vertical="center", wrap_text=True))
    ws.row_dimensions[8].height = 28

    put(ws, 11, 1, "ÂMBITO", last_col=ncols, font_=font(7, bold=True, color=BLUE))
    put(ws, 12, 1, scope, last_col=ncols, last_row=15, font_=font(10),
        align=Alignment(vertical="top", wrap_text=True))
    put(ws, 18, 1, "CONTEÚDO", last_col=ncols, font_=font(7, bold=True, color=BLUE))
    for i, line in enumerate(contents):
        put(ws, 19 + i, 2, f"{i + 1}.", font_=font(10, color=NAVY))
        put(ws, 19 + i, 3, line, last_col=ncols, font_=font(10))

    half = ncols // 2
    for first, last, label in ((1, half - 1, "ELABORADO POR"), (half + 1, ncols, "VERIFICADO POR")):
        put(ws, 36, first, label, last_col=last, font_=font(7, bold=True, color=BLUE))
        put(ws, 37, first, last_col=last, last_row=41, border=BOX)
        style(ws, rng(37, first, 41, last), border=BOX)
        put(ws, 42, first, "Nome, assinatura e data", last_col=last, font_=font(7, italic=True, color=GREY))

    put(ws, 45, DATE_COL - 6, "Data do relatório", last_col=DATE_COL - 1, font_=font(9, color=GREY),
        align=Alignment(horizontal="right", vertical="center"))
    put(ws, 45, DATE_COL, last_col=ncols, font_=font(11, bold=True, color=NAVY), border=BOX,
        fill_=fill(BAND), align=Alignment(horizontal="center", vertical="center"))
    ws.row_dimensions[45].height = 20


def section_bar(ws, row, ncols, text=None, height=18):
    put(ws, row, 1, text, last_col=ncols, font_=font(10, bold=True, color=WHITE), fill_=fill(NAVY),
        align=Alignment(vertical="center", indent=1))
    ws.row_dimensions[row].height = height


def label(ws, row, col, text, last_col=None):
    put(ws, row, col, text, last_col=last_col, font_=font(7, bold=True, color=BLUE),
        align=Alignment(vertical="bottom"))


def field(ws, row, col, last_col, last_row=None, size=10, bold=True, top=False, align="left"):
    """A box the program writes a text into; the text wraps (its rows grow)."""
    put(ws, row, col, last_col=last_col, last_row=last_row, font_=font(size, bold=bold), border=BOX,
        align=Alignment(horizontal=align, vertical="top" if top else "center", wrap_text=True, indent=1))
    style(ws, rng(row, col, last_row or row, last_col), border=BOX)


# --- one-record inspection sheets and photo reports --------------------------
# Question block: model rows 73-74, the question, date and answer in row 73
# (each merged across its columns only, so that the row grows to their lines
# and a page may end below any block), row 74 a narrow gap.  Photo reports:
# spacer rows 75 and 77 and the photo-section heading row 76; question blocks
# from row 78; each photo block takes six rows, the picture over columns 4-8 of
# its first five rows, the date in column 10 of its first row, the remark
# merged over columns 10-30 of its third to fifth rows.  The photographs start
# on a new page, and the program measures a page by the cover (rows 1 to 46),
# which is as tall as a printed page.

QUESTION_MODEL = 73
PHOTO_HEADING = 76
PHOTO_FIRST_BLOCK = 81     # template row of the first photo block, whatever the question count
PHOTO_BLOCKS = 60          # blocks prepared below it


def grid_widths(ws, ncols, wide=()):
    # Columns 4-8 carry the photographs: wider, so that a 4:3 picture keeps its shape.
    ws.column_dimensions["A"].width = 2.2
    for col in range(2, ncols + 1):
        width = 5.6 if 4 <= col <= 8 else 4.6 if col in wide else 3.1
        ws.column_dimensions[get_column_letter(col)].width = width


def question_table(ws, ncols, question, date, answer):
    """question, date, answer: (first, last) columns of each box."""
    section_bar(ws, 69, ncols, "RESPOSTAS DA ÚLTIMA VISTORIA")
    ws.row_dimensions[70].height = 6
    ws.row_dimensions[71].height = 6
    for (first, last), text in ((question, "QUESTÃO"), (date, "DATA"), (answer, "RESPOSTA")):
        heading_cell(ws, 72, first, text, last_col=last)
    ws.row_dimensions[72].height = 16
    for (first, last), horizontal in ((question, "left"), (date, "center"), (answer, "center")):
        put(ws, QUESTION_MODEL, first, last_col=last, font_=font(9), border=BOX,
            number_format="@", align=Alignment(horizontal=horizontal, vertical="center", wrap_text=True,
                                               indent=1 if horizontal == "left" else 0))
        style(ws, rng(QUESTION_MODEL, first, QUESTION_MODEL, last), border=BOX)
    ws.row_dimensions[QUESTION_MODEL].height = 18
    ws.row_dimensions[QUESTION_MODEL + 1].height = 3


def photo_section(ws, ncols):
    heights(ws, (75, 77), 3)
    section_bar(ws, PHOTO_HEADING, ncols, "REGISTO FOTOGRÁFICO", height=20)
    # Only invisible formats below: blocks that no photograph fills stay blank.
    for k in range(PHOTO_BLOCKS):
        p = PHOTO_FIRST_BLOCK + 6 * k
        put(ws, p, 10, font_=font(9, bold=True, color=NAVY), number_format='"Fotografia de "@',
            align=Alignment(vertical="top"))
        put(ws, p + 2, 10, font_=font(9), number_format="@",
            align=Alignment(horizontal="left", vertical="top", wrap_text=True))
    heights(ws, range(78, PHOTO_FIRST_BLOCK), 6)
    # 22-point rows: the picture's box is close to 4:3, and the remark's box
    # holds some 400 characters before its rows must grow (and the picture with them).
    heights(ws, range(PHOTO_FIRST_BLOCK, PHOTO_FIRST_BLOCK + 6 * PHOTO_BLOCKS), 22)


def one_record_sheet(title, subtitle, scope, contents, works, photos):
    wb = new_workbook()
    ws = wb.active
    ws.title = "Relatório" if photos else "Vistoria"
    ncols = 32 if works else 30
    # The answers' columns are wider: a free answer may be a long text.
    grid_widths(ws, ncols, wide=(30, 31, 32) if works else (26, 27, 28, 29, 30))
    cover(ws, ncols, title, subtitle, scope, contents)

    heights(ws, range(47, 69), 15)
    ws.row_dimensions[47].height = 6
    if works:
        section_bar(ws, 48, ncols, "IDENTIFICAÇÃO DA OBRA")
        label(ws, 54, 3, "OBRA", last_col=21)
        field(ws, 55, 3, 21, size=11)
        label(ws, 54, 23, "PISO", last_col=ncols)
        field(ws, 55, 23, ncols, align="center")
        label(ws, 58, 3, "INÍCIO", last_col=9)
        field(ws, 59, 3, 9, align="center", bold=False)
        label(ws, 58, 11, "FIM", last_col=17)
        field(ws, 59, 11, 17, align="center", bold=False)
        label(ws, 58, 23, "ÚLTIMA VISTORIA", last_col=ncols)
        field(ws, 59, 23, ncols, align="center")
        label(ws, 62, 3, "OBSERVAÇÕES", last_col=ncols)
        heights(ws, (49, 50), 5)
    else:
        section_bar(ws, 48, ncols, "IDENTIFICAÇÃO DO EQUIPAMENTO")
        label(ws, 49, 1, "DESIGNAÇÃO / LOCALIZAÇÃO", last_col=ncols)
        field(ws, 50, 1, ncols, size=12)
        ws.row_dimensions[50].height = 22
        label(ws, 54, 3, "DATA DA ÚLTIMA VISTORIA", last_col=13)
        field(ws, 55, 3, 13, align="center")
        label(ws, 54, 23, "ESTADO", last_col=ncols)
        field(ws, 55, 23, ncols, align="center")
        label(ws, 58, 3, "CÓDIGO DO EQUIPAMENTO", last_col=13)
        field(ws, 59, 3, 13, align="center")
        label(ws, 58, 23, "PISO", last_col=ncols)
        field(ws, 59, 23, ncols, align="center")
        label(ws, 62, 3, "OBSERVAÇÕES", last_col=ncols)
    heights(ws, (55, 59), 18)
    heights(ws, (51, 52, 53, 56, 57, 60, 61, 67, 68), 5)
    # The notes are appended to this cell's content, so it stays empty.
    field(ws, 63, 3, ncols, last_row=66, bold=False, top=True)

    if works:
        question_table(ws, ncols, (2, 25), (26, 29), (30, 32))
    else:
        question_table(ws, ncols, (3, 19), (20, 25), (26, 30))
    if photos:
        photo_section(ws, ncols)
    page_setup(ws, breaks_after=(COVER_ROWS,))
    return wb


EQUIPMENT_SCOPE = ("Registo da última vistoria do equipamento identificado na página seguinte: "
                   "dados do equipamento, observações e respostas às questões do formulário de "
                   "vistoria. As respostas que assinalam uma anomalia surgem a vermelho.")
WORKS_SCOPE = ("Registo da última vistoria da obra identificada na página seguinte: datas da obra, "
               "observações e respostas às questões do formulário de vistoria de obras. As "
               "respostas que assinalam uma anomalia surgem a vermelho.")
PHOTO_SCOPE = " Segue-se o registo fotográfico, com a data e a observação de cada fotografia."


def equipment_sheet():
    return one_record_sheet("FICHA DE VISTORIA", "Equipamento de segurança contra incêndio",
                            EQUIPMENT_SCOPE, ["Identificação do equipamento", "Respostas da última vistoria"],
                            works=False, photos=False)


def equipment_photo_report():
    return one_record_sheet("RELATÓRIO FOTOGRÁFICO", "Vistoria de equipamento de segurança contra incêndio",
                            EQUIPMENT_SCOPE + PHOTO_SCOPE,
                            ["Identificação do equipamento", "Respostas da última vistoria",
                             "Registo fotográfico"], works=False, photos=True)


def works_sheet():
    return one_record_sheet("FICHA DE VISTORIA DE OBRA", "Obras e lojas em curso na instalação",
                            WORKS_SCOPE, ["Identificação da obra", "Respostas da última vistoria"],
                            works=True, photos=False)


def works_photo_report():
    return one_record_sheet("RELATÓRIO FOTOGRÁFICO DE OBRA", "Vistoria de obras e lojas em curso",
                            WORKS_SCOPE + PHOTO_SCOPE,
                            ["Identificação da obra", "Respostas da última vistoria", "Registo fotográfico"],
                            works=True, photos=True)


# --- two-sheet analyses: figures on sheet 2 ("Dados"), charts on sheet 1 -------

def data_sheet(wb, title, first_col_width, ncols, landscape=True):
    ws = wb.create_sheet("Dados")
    ws.column_dimensions["A"].width = first_col_width
    for col in range(2, ncols + 1):
        ws.column_dimensions[get_column_letter(col)].width = 9
    put(ws, 1, 1, title, font_=font(12, bold=True, color=NAVY), align=Alignment(vertical="center"))
    ws.row_dimensions[1].height = 22
    page_setup(ws, landscape=landscape)
    return ws


def data_table(ws, row, first_col, last_col, row_labels, corner, fixed_heading=None, percent_row=None):
    """A heading row (month names written by the program, or fixed names) and
    one row per label below it, the values in first_col..last_col."""
    heading_cell(ws, row, 1, corner)
    for col in range(first_col, last_col + 1):
        text = fixed_heading[col - first_col] if fixed_heading else None
        heading_cell(ws, row, col, text)
    ws.row_dimensions[row].height = 24 if fixed_heading else 16
    for i, text in enumerate(row_labels, start=1):
        put(ws, row + i, 1, text, font_=font(9, bold=True), fill_=fill(BAND), border=BOX,
            align=Alignment(vertical="center", indent=1))
        fmt = '0"%"' if row + i == percent_row else "0"
        for col in range(first_col, last_col + 1):
            put(ws, row + i, col, font_=font(9), border=BOX, number_format=fmt,
                align=Alignment(horizontal="center", vertical="center"))


def section_title(ws, row, text):
    put(ws, row, 1, text, font_=font(10, bold=True, color=BLUE))
    ws.row_dimensions[row].height = 20


def period_cell(ws, row, ncols):
    put(ws, row, 1, last_col=ncols, font_=font(10, bold=True, color=NAVY), number_format='"Período: "@',
        align=Alignment(vertical="center"))
    ws.row_dimensions[row].height = 18


def chart_title(text):
    props = CharacterProperties(sz=1100, b=True, solidFill=NAVY, latin=TextFont(typeface=FONT))
    paragraph = Paragraph(pPr=ParagraphProperties(defRPr=props), r=[RegularTextRun(rPr=props, t=text)])
    return Title(tx=Text(rich=RichText(p=[paragraph])), overlay=False)


def axis_labels(size=8, rotation=0):
    """The labels of an axis: their size in points, turned `rotation` degrees
    (-90: read upwards). LibreOffice never breaks turned labels into lines."""
    props = CharacterProperties(sz=size * 100, latin=TextFont(typeface=FONT))
    return RichText(bodyPr=RichTextProperties(rot=rotation * 60000, vert="horz"),
                    p=[Paragraph(pPr=ParagraphProperties(defRPr=props), endParaRPr=props)])


def series_chart(kind, title, data_ws, rows, first_col, last_col, category_row, y_title=None,
                 stacked=False, horizontal=False, width=18.0, height=8.0):
    """A chart of rows of the data sheet, each row one series named by its column A."""
    chart = kind()
    if title:
        chart.title = chart_title(title)
    chart.width, chart.height = width, height
    chart.style = 10
    if kind is BarChart:
        chart.type = "bar" if horizontal else "col"
        if stacked:
            chart.grouping = "stacked"
            chart.overlap = 100
    for r in rows:
        chart.add_data(Reference(data_ws, min_col=1, max_col=last_col, min_row=r, max_row=r),
                       from_rows=True, titles_from_data=True)
    chart.set_categories(Reference(data_ws, min_col=first_col, max_col=last_col, min_row=category_row))
    if y_title:
        chart.y_axis.title = y_title
    chart.legend.position = "b"
    return chart


def answers_chart(title, data, percent_row):
    """Answers checked (row 4) and non-conforming (row 3) by month, with their
    percentage as a line on a second axis."""
    answers = series_chart(BarChart, title, data, (4, 3), 2, 13, 2, y_title="respostas", height=7.2)
    percent = series_chart(LineChart, None, data, (percent_row,), 2, 13, 2)
    for series in percent.series:
        series.smooth = False
    percent.y_axis.axId = 200
    percent.y_axis.title = "% não conformes"
    percent.y_axis.crosses = "max"
    percent.y_axis.scaling.min = 0
    # Steps of half a percent read as they are, not rounded to "1 %" twice.
    percent.y_axis.numFmt = NumFmt(formatCode='General" %"', sourceLinked=False)
    answers += percent
    return answers


def yearly_works_analysis():
    wb = new_workbook()
    ws = wb.active
    ws.title = "Relatório"
    ncols = 30
    grid_widths(ws, ncols)
    cover(ws, ncols, "ANÁLISE ANUAL DE OBRAS", "Vistorias de obras e lojas · últimos 12 meses",
          "Análise dos últimos doze meses das vistorias de obras: pontos verificados, não "
          "conformidades e a sua percentagem, obras a decorrer em cada mês e questões com mais não "
          "conformidades. Os valores de cada mês estão na folha «Dados».",
          ["Pontos verificados e não conformidades", "Obras a decorrer", "Situações não conforme mais frequentes"])
    data = data_sheet(wb, "Vistorias de obras · últimos 12 meses", 58, 13)
    # Sheet 2: rows 2-6 by month (columns B-M); the frequency list from row 9,
    # row 8 being the row copied when the list needs more than two rows.
    data_table(data, 2, 2, 13, ["Não conformidades", "Pontos verificados", "Obras a decorrer",
                                "Não conformidades (%)"], "Mês", percent_row=6)
    heading_cell(data, 7, 1, "Situações não conforme (questão)")
    heading_cell(data, 7, 2, "N.º de vezes")
    data.row_dimensions[7].height = 20
    for r in (8, 9, 10):
        put(data, r, 1, font_=font(9), border=BOX, number_format="@",
            align=Alignment(vertical="center", wrap_text=True, indent=1))
        put(data, r, 2, font_=font(9, bold=True), border=BOX, number_format="0",
            align=Alignment(horizontal="center", vertical="center"))
        data.row_dimensions[r].height = 24

    section_bar(ws, 48, ncols, "PONTOS VERIFICADOS E NÃO CONFORMIDADES")
    period_cell(ws, 50, ncols)
    ws.add_chart(answers_chart("Respostas das vistorias de obras por mês", data, 6), "A52")
    section_bar(ws, 67, ncols, "OBRAS A DECORRER")
    period_cell(ws, 68, ncols)
    ws.add_chart(series_chart(BarChart, "Obras a decorrer em cada mês", data, (5,), 2, 13, 2,
                              y_title="obras", height=7.2), "A70")
    # Row 98 receives the heading with the period.
    section_bar(ws, 98, ncols)
    frequent = BarChart()
    frequent.type = "bar"
    frequent.title = chart_title("Questões com mais não conformidades (as dez primeiras)")
    frequent.style = 10
    # Tall enough for ten questions of 150 characters, each over a few lines.
    frequent.width, frequent.height = 18.0, 17.0
    frequent.x_axis.txPr = axis_labels(8)
    frequent.add_data(Reference(data, min_col=2, min_row=9, max_row=18))
    frequent.set_categories(Reference(data, min_col=1, min_row=9, max_row=18))
    frequent.x_axis.scaling.orientation = "maxMin"   # the most frequent on top
    frequent.y_axis.crosses = "max"                  # values along the bottom
    frequent.legend = None
    ws.add_chart(frequent, "A100")
    put(ws, 136, 1, "A lista completa, por ordem de frequência, está na folha «Dados».", last_col=ncols,
        font_=font(8, italic=True, color=GREY))
    page_setup(ws, breaks_after=(COVER_ROWS, 96))
    return wb


def yearly_safety_analysis():
    wb = new_workbook()
    ws = wb.active
    ws.title = "Relatório"
    ncols = 30
    grid_widths(ws, ncols)
    cover(ws, ncols, "ANÁLISE ANUAL DE SEGURANÇA", "Equipamentos de segurança contra incêndio",
          "Respostas das vistorias dos últimos doze meses e não conformidades, equipamentos activos e "
          "as suas validades por tipo, equipamentos pelo mês da última vistoria e validades a expirar "
          "nos próximos doze meses. Os valores estão na folha «Dados».",
          ["Respostas e não conformidades", "Equipamentos e validades por tipo",
           "Equipamentos pelo mês da última vistoria", "Validades a expirar nos próximos 12 meses"])
    types = EQUIPMENT_TYPES[:8]
    data = data_sheet(wb, "Segurança · últimos 12 meses e próximos 12 meses", 26, 13, landscape=False)
    data_table(data, 2, 2, 13, ["Não conformidades", "Pontos verificados", "Não conformidades (%)"],
               "Mês", percent_row=5)
    section_title(data, 7, "Equipamentos activos e validades, por tipo")
    data_table(data, 8, 2, 9, ["Equipamentos activos", "Registos de validade", "Validades expiradas",
                               "Expiradas há mais de 30 dias"], "Tipo", fixed_heading=types)
    section_title(data, 14, "Equipamentos activos pelo mês da última vistoria")
    data_table(data, 15, 2, 13, types, "Tipo / mês")
    section_title(data, 26, "Validades a expirar, por mês e tipo")
    data_table(data, 27, 2, 13, types, "Tipo / mês")

    section_bar(ws, 48, ncols, "ÚLTIMOS 12 MESES")
    period_cell(ws, 50, ncols)
    ws.add_chart(answers_chart("Respostas das vistorias por mês", data, 5), "A52")
    by_type = series_chart(BarChart, "Equipamentos activos e validades por tipo", data, (9, 10, 11, 12),
                           2, 9, 8, height=9.0)
    # Upright labels: LibreOffice breaks level ones that are wider than their
    # column ("Centrais / monit.", even "Extintore / s"), never turned ones.
    by_type.x_axis.txPr = axis_labels(8, -90)
    ws.add_chart(by_type, "A70")
    section_bar(ws, 98, ncols, "ÚLTIMA VISTORIA DOS EQUIPAMENTOS ACTIVOS")
    ws.add_chart(series_chart(BarChart, "Equipamentos pelo mês da última vistoria", data, range(16, 24),
                              2, 13, 15, stacked=True, height=11.0), "A100")
    section_bar(ws, 146, ncols, "PRÓXIMOS 12 MESES")
    period_cell(ws, 148, ncols)
    ws.add_chart(series_chart(BarChart, "Validades a expirar por mês e tipo", data, range(28, 36),
                              2, 13, 27, stacked=True, height=11.0), "A150")
    page_setup(ws, breaks_after=(COVER_ROWS, 96, 144))
    return wb


def monthly_safety_report():
    """Sheet 1 is a landscape page: installation in row 8, date in (31, 39),
    the chart of the 31 days between them.  Sheet 2: one row per day (3-33)."""
    wb = new_workbook()
    ws = wb.active
    ws.title = "Relatório"
    ncols = 42
    for col in range(1, ncols + 1):
        ws.column_dimensions[get_column_letter(col)].width = 3.4
    heights(ws, range(1, 33), 15)
    put(ws, 1, 1, last_col=ncols, fill_=fill(NAVY))
    ws.row_dimensions[1].height = 6
    put(ws, 2, 1, BRAND, last_col=10, font_=font(11, bold=True, color=NAVY), align=Alignment(vertical="center"))
    put(ws, 2, 11, BRAND_LINE, last_col=ncols, font_=font(8, color=GREY),
        align=Alignment(horizontal="right", vertical="center"))
    style(ws, rng(3, 1, 3, ncols), border=Border(top=THIN))
    put(ws, 4, 1, "VISTORIAS DOS ÚLTIMOS 31 DIAS", last_col=ncols, font_=font(18, bold=True, color=NAVY),
        align=Alignment(vertical="center"))
    ws.row_dimensions[4].height = 28
    put(ws, 5, 1, "Inspecções registadas por dia e por tipo de equipamento (cada vistoria conta uma vez)",
        last_col=ncols, font_=font(9, color=GREY))
    put(ws, 7, 1, "INSTALAÇÃO", last_col=ncols, font_=font(7, bold=True, color=BLUE))
    put(ws, 8, 1, last_col=ncols, font_=font(14, bold=True), border=Border(bottom=MEDIUM),
        align=Alignment(vertical="center", wrap_text=True))
    ws.row_dimensions[8].height = 24
    put(ws, 31, 31, "Data do relatório", last_col=38, font_=font(9, color=GREY),
        align=Alignment(horizontal="right", vertical="center"))
    put(ws, 31, 39, last_col=ncols, font_=font(10, bold=True, color=NAVY), border=BOX, fill_=fill(BAND),
        align=Alignment(horizontal="center", vertical="center"))
    style(ws, rng(31, 39, 31, ncols), border=BOX)
    ws.row_dimensions[31].height = 18

    data = data_sheet(wb, "Vistorias por dia e tipo de equipamento · últimos 31 dias", 7, 12, landscape=False)
    data.column_dimensions["B"].width = 8
    heading_cell(data, 2, 1, "Dia")
    heading_cell(data, 2, 2, "Data")
    for t, name in enumerate(EQUIPMENT_TYPES, start=3):
        heading_cell(data, 2, t, name)
        data.column_dimensions[get_column_letter(t)].width = 10
    data.row_dimensions[2].height = 28
    for r in range(3, 34):
        put(data, r, 1, font_=font(9, color=GREY), border=BOX, number_format="@",
            align=Alignment(horizontal="center"), fill_=fill(BAND))
        put(data, r, 2, font_=font(9, bold=True), border=BOX, number_format="@",
            align=Alignment(horizontal="center"), fill_=fill(BAND))
        for col in range(3, 13):
            put(data, r, col, font_=font(9), border=BOX, number_format="0",
                align=Alignment(horizontal="center"))
    data.freeze_panes = "C3"
    data.print_title_rows = "$1:$2"

    chart = BarChart()
    chart.type = "col"
    chart.grouping = "stacked"
    chart.overlap = 100
    chart.style = 10
    chart.title = chart_title("Vistorias por dia e tipo de equipamento")
    chart.width, chart.height = 25.0, 8.6
    chart.add_data(Reference(data, min_col=3, max_col=12, min_row=2, max_row=33), titles_from_data=True)
    chart.set_categories(Reference(data, min_col=2, min_row=3, max_row=33))
    chart.x_axis.scaling.orientation = "maxMin"   # row 3 is today: oldest day on the left
    chart.x_axis.txPr = axis_labels(8, -90)       # 31 day labels, each on one line
    chart.y_axis.crosses = "max"                  # and the value axis stays on the left
    chart.y_axis.title = "vistorias"
    chart.legend.position = "r"
    ws.add_chart(chart, "A10")
    page_setup(ws, landscape=True)
    return wb


TEMPLATES = {
    "EquipVistoria.xls": equipment_sheet,
    "EquipRelatFoto.xls": equipment_photo_report,
    "ListagemEquipExtintores.xls": listing_equipment_extinguishers,
    "ListagemEquip.xls": listing_equipment,
    "ListagemValidade.xls": listing_validity,
    "ListagemValTdsEquip.xls": listing_validity_all,
    "ListagemObras.xls": listing_works,
    "ObraVistoria.xls": works_sheet,
    "ObraRelatFotoVst.xls": works_photo_report,
    "RelObrasAnual.xls": yearly_works_analysis,
    "RelSegAnual.xls": yearly_safety_analysis,
    "ListagemVistorias.xls": listing_forms_and_routes,
    "ListagemDefRoteiros.xls": listing_route_definition,
    "EquipProbVistorias.xls": listing_open_problems,
    "ListagemDefEquip.xls": listing_installation_state,
    "RelSegMensal.xls": monthly_safety_report,
}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for name, build in TEMPLATES.items():
        wb = build()
        wb.active = 0
        wb.properties.creator = BRAND
        wb.properties.title = os.path.splitext(name)[0]
        wb.save(os.path.join(out, os.path.splitext(name)[0] + ".xlsx"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
