#pragma once
// Report templates stored as text (for instance in a database column): a JSON
// document of our own that describes the page, the bands and their printables,
// groups and sub-reports. Data does not travel with the template: a template
// names its data pipelines by user name, and the caller supplies them (each
// usually a query whose SQL is stored beside the template; a detail query
// linked to its master through a data source follows the master's record).
//
// Format (every key optional unless marked; lengths in "units"):
//
// {
//   "title": "Packing list",
//   "units": "mm" | "px" | "in" | "pt",          default "mm"
//   "page": { "paper": "A4" | "Letter" | "Legal" | "A3" | "A5" | "custom",
//             "width": 210, "height": 297,         (mm, paper "custom" only)
//             "orientation": "portrait" | "landscape",
//             "margins": { "left": 10, "top": 10, "right": 10, "bottom": 10 } },   (mm)
//   "options": { "firstPageHeader": true, "lastPageFooter": true, "printIfEmpty": true },
//   "pipeline": "MASTER",                          the main section's pipeline
//   "bands": { "title" | "pageHeader" | "columnHeader" | "detail" | "summary" | "pageFooter": BAND },
//   "groups": [ { "field": "ID_INVOICE" (required), "pipeline": "MASTER",
//                 "newPage": false, "resetPageNumber": false,
//                 "header": BAND, "footer": BAND } ]
// }
//
// BAND: { "name": "", "height": 20, "visible": true, "color": "#c0c0c0", "printables": [ PRINTABLE ] }
//
// PRINTABLE: { "type": (required) one of the kinds below, "name": "",
//              "left": 0, "top": 0, "width": 20, "height": 5, "visible": true, ... }
//   text kinds also take: "font": { "name": "Arial", "size": 10 (points), "bold": false,
//              "italic": false, "underline": false, "color": "#000000" },
//              "alignment": "left" | "right" | "center", "autoSize": false,
//              "wordWrap": false, "stretch": false, "transparent": true, "color": "#ffffff"
//   "label":      "caption": "Invoice"
//   "dbText":     "field": "NUMERO_INVOICE" (required), "pipeline": "MASTER", "displayFormat": "#,0.00"
//   "memo":       "text": "line 1\nline 2"                       (wraps by default)
//   "dbMemo":     "field" (required), "pipeline"                   (wraps by default)
//   "systemData": "kind": "date" | "time" | "dateTime" | "pageNumber" | "pageCount",
//                 "text": "Página: " (printed before the value), "displayFormat": "dd/mm/yyyy"
//   "dbCalc":     "field" (required for "sum"), "pipeline", "function": "sum" | "count",
//                 "displayFormat", "resetGroup": 0 (index into this section's "groups")
//   "image":      "data": base64 of a PNG/JPEG file, or "field" (+ "pipeline") of a blob
//                 holding one; "stretch": false, "maintainAspectRatio": true, "center": false
//   "shape":      "shape": "rectangle" | "horizontalLine" | "verticalLine" | "ellipse",
//                 "penColor": "#000000", "penWidth": 1 (pixels), "brushColor": "#ffffff",
//                 "parentHeight": false
//   "subReport":  "pipeline": "DETAIL", "bands": { "title" | "columnHeader" | "detail" | "summary": BAND },
//                 "groups": [ ... ]   -- prints after the band it sits in, once per record of it
//
// A pipeline name the resolver does not know, an unknown kind or a malformed
// document raises EReportError naming the culprit.

#include "report/Model.h"

#include <QByteArray>
#include <functional>

namespace report {

class Report;

using PipelineResolver = std::function<DataPipeline*(const QString& userName)>;

// Replaces the report's layout with the template's.
void loadTemplate(Report& report, const QByteArray& text, const PipelineResolver& resolve);

}  // namespace report
