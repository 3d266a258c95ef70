#pragma once

#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class RptComponent;
class RptDesignDocument;

// The sheet of one report page as the designer shows it: the bands stacked under their captions,
// the objects on them; or a dialog page with its controls. Objects are selected by the mouse (Shift or Ctrl
// adds), moved by dragging them or by the arrow keys, resized by their corner handle or by Shift with an
// arrow key, all in steps of the grid while it is on. A field dragged from the data tree onto a band becomes
// a text bound to it. Every change is one step of the document's history.
class RptDesignCanvas : public QWidget {
    Q_OBJECT

public:
    // The data tree's drag of one field: "source\nfield".
    static const QString FieldMimeType;
    static constexpr int CaptionHeight = 16;

    explicit RptDesignCanvas(RptDesignDocument& document, QWidget* parent = nullptr);

    void SetPage(const QString& pageName);
    QString PageName() const { return m_page; }
    RptComponent* Page() const;

    void SetZoom(double zoom);
    double Zoom() const { return m_zoom; }
    void SetSnapToGrid(bool snap);
    bool SnapToGrid() const { return m_snap; }
    // The grid step in millimetres.
    double GridStep() const { return m_grid; }
    // The page shown is a dialog page (laid out in pixels).
    bool IsDialog() const;
    // Objects on bands and controls on dialog pages.
    static bool IsMovable(const RptComponent& component);
    // Pixels per unit of the page shown (millimetre, or pixel of a dialog page).
    double Scale() const;
    // The step of the grid, or of a key without it, in units of the page shown.
    double Step() const;

    // Names of the selected elements (objects, or one band).
    const QStringList& Selection() const { return m_selection; }
    void SetSelection(const QStringList& names);
    // An element of the selection got another name.
    void Rename(const QString& from, const QString& to);
    std::vector<RptComponent*> SelectedObjects() const;
    // The band of the selection (the band selected, or that of the first object selected).
    RptComponent* CurrentBand() const;

    // Where an element lies on the canvas, in pixels (an empty rectangle when not on this page).
    QRectF RectOf(const RptComponent& component) const;
    // The band whose body or caption lies under the point.
    RptComponent* BandAt(const QPointF& point) const;
    double PixelsPerMm() const;
    double Snap(double value) const;

    QSize sizeHint() const override;

signals:
    void SelectionChanged();
    // A double click on an object: its text is to be edited.
    void EditRequested(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct BandPlace {
        RptComponent* band = nullptr;
        QRectF caption;
        QRectF body;
    };
    enum class Drag { None, Move, Resize, BandHeight };

    std::vector<BandPlace> Layout() const;
    QSizeF PaperMm() const;
    QRectF SheetRect() const;
    RptComponent* ObjectAt(const QPointF& point) const;
    QRectF HandleOf(const RptComponent& object) const;
    void PaintObject(QPainter& painter, const RptComponent& object, const QRectF& rect) const;
    void PaintControl(QPainter& painter, const RptComponent& control, const QRectF& rect) const;
    void MoveOrResize(const QPointF& deltaMm);
    // Objects dragged over another band of the page go onto it.
    void MoveToBands();
    // The band whose bottom edge lies under the point.
    RptComponent* BandEdgeAt(const QPointF& point) const;
    void KeyStep(int dx, int dy, bool resize);
    void Relayout();

    RptDesignDocument& m_document;
    QString m_page;
    double m_zoom = 1.0;
    bool m_snap = true;
    double m_grid = 1.0;
    QStringList m_selection;

    Drag m_drag = Drag::None;
    QPointF m_pressPoint;
    QHash<QString, QRectF> m_pressGeometry;
    QString m_band;
    double m_bandHeight = 0;
};
