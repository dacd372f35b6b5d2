#!/usr/bin/env python3
# Writes the Gnumeric-saved test workbooks of this folder once:
#   python3 gnumeric_workbooks.py && for f in members_gnumeric long_text_gnumeric; do
#     ssconvert --export-type=Gnumeric_Excel:excel_biff8 $f.gnumeric $f.xls; done
# members_gnumeric: texts, date cells in two formats, number cells, a formula
# with a text result and one with a number result, a row without a card.
# long_text_gnumeric: a 9,000-character Chinese name (three records of the
# string table), then a short text stored after it.
import datetime

def serial(y, m, d):
    return (datetime.date(y, m, d) - datetime.date(1899, 12, 30)).days

HEADINGS = ["会员卡号", "卡类别", "会员姓名", "性别", "身份证号", "生日类型", "生日", "积分",
            "地址", "固定电话", "起用日期", "手机", "照片路径"]

def cell(r, c, v, t=60, fmt=None):
    f = f' ValueFormat="{fmt}"' if fmt else ''
    if t is None:  # a formula
        return f'<gnm:Cell Row="{r}" Col="{c}">{v}</gnm:Cell>'
    return f'<gnm:Cell Row="{r}" Col="{c}" ValueType="{t}"{f}>{v}</gnm:Cell>'

def book(name, cells, maxrow):
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">
<gnm:SheetNameIndex><gnm:SheetName>{name}</gnm:SheetName></gnm:SheetNameIndex>
<gnm:Sheets><gnm:Sheet><gnm:Name>{name}</gnm:Name><gnm:MaxCol>12</gnm:MaxCol><gnm:MaxRow>{maxrow}</gnm:MaxRow>
<gnm:Cells>
{chr(10).join(cells)}
</gnm:Cells></gnm:Sheet></gnm:Sheets></gnm:Workbook>
'''

cs = [cell(0, i, h) for i, h in enumerate(HEADINGS)]
cs += [cell(1, 0, "G1"), cell(1, 1, "金卡"), cell(1, 2, "孙七"), cell(1, 3, "女"),
       cell(1, 4, "110101198503150022"), cell(1, 5, "公历"),
       cell(1, 6, serial(1985, 3, 15), 40, "yyyy-mm-dd"), cell(1, 7, 20, 40), cell(1, 8, "上海市"),
       cell(1, 10, serial(2021, 6, 1), 40, "yyyy/m/d"), cell(1, 11, 13900000000, 40)]
cs += [cell(2, 0, '="G"&amp;"2"', None), cell(2, 1, "银卡"), cell(2, 2, "周八"), cell(2, 3, "男"),
       cell(2, 5, "无"), cell(2, 7, '=2.5*3', None)]
cs += [cell(3, 2, "无卡号"), cell(3, 7, 5, 40)]
open("members_gnumeric.gnumeric", "w").write(book("MEMBERS_GN", cs, 3))

long_name = "".join(chr(0x4E00 + (i * 7) % 2000) for i in range(9000))
cs = [cell(0, i, h) for i, h in enumerate(HEADINGS)]
cs += [cell(1, 0, "G9"), cell(1, 2, long_name), cell(1, 3, "男"), cell(1, 8, "在长文字之后")]
open("long_text_gnumeric.gnumeric", "w").write(book("long_gn", cs, 1))
