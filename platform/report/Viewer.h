#pragma once
// The preview: a scroll area showing one page of a report at a time. The
// report's pages are made once per binding (on showing, or when first asked
// for) and then only painted; page, zoom and scrolling follow the
// PreviewNavigator model. A preview window puts one of these in its client area.

#include "report/Document.h"
#include "report/Navigator.h"
#include "vcl/Control.h"

#include <QIcon>
#include <QScrollArea>
#include <memory>

namespace report {

// The pictures of the preview's page buttons, drawn here so they show on
// any desktop (an icon theme may have none of them).
enum class PageGlyph { First, Prior, Next, Last };
QIcon PageButtonGlyph(PageGlyph glyph);

class Report;

class Viewer : public QScrollArea, public vcl::Control {
public:
    Viewer(QWidget* parent, const QString& name, vcl::Component* owner = nullptr);
    ~Viewer() override;
    const char* ClassName() const override { return "TReportViewer"; }

    // Binds a report; its pages are made again on the next need.
    void SetReport(Report* report);
    Report* GetReport() const { return report_; }

    // Makes every page once for this binding.
    void EnsureGenerated();
    // Makes the pages anew (the report's Print on the screen device).
    void Regenerate();
    bool Generated() const { return document_ != nullptr; }
    std::shared_ptr<const Document> document() const { return document_; }

    int PageCount() const { return nav_.pageCount(); }
    int AbsolutePageNo() const { return nav_.pageNo(); }
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void GotoPage(int pageNo);

    void SetZoomSetting(ZoomSetting setting);
    void SetZoomPercentage(int percent);
    ZoomSetting GetZoomSetting() const { return nav_.zoomSetting(); }
    int ZoomPercentage() const { return nav_.zoomPercent(); }

    // Keyboard navigation of the page-number box (see PreviewNavigator::handleKey).
    void NavigateKey(int key, Qt::KeyboardModifiers modifiers);
    QString Status() const { return nav_.statusText(); }

    // Prints the pages shown, through the report's print dialog and printer.
    // False when the dialog was cancelled.
    bool Print();

    PreviewNavigator& navigator() { return nav_; }
    const PreviewNavigator& navigator() const { return nav_; }

    vcl::NotifyEvent OnPageChange;
    vcl::NotifyEvent OnStatusChange;

    // Called by a report that is destroyed while bound.
    void reportGone(Report* report);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    class Canvas;
    void load(std::shared_ptr<const Document> doc);
    void syncView();

    Report* report_ = nullptr;
    std::shared_ptr<const Document> document_;
    PreviewNavigator nav_;
    Canvas* canvas_;
    bool syncing_ = false;
    vcl::Origin origin_ = vcl::Origin::Code;
};

}  // namespace report
