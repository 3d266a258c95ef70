#include "waitinglists/KvnCalendar.h"

#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace {

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

const QColor kBialy(0xFF, 0xFF, 0xFF);

} // namespace

TKvnCalendar::TKvnCalendar(QWidget* owner) : QWidget(owner) {
    setFocusPolicy(Qt::StrongFocus);
    FDate = Dzis();
    FTitleFont = FDaysFont = FFreeDaysFont = FDataFont = font();
    for (auto& kolumna : FCellColor)
        kolumna.fill(kBialy);
    UpdateKvCalendar();
}

TKvnCalendar::~TKvnCalendar() = default;

bool TKvnCalendar::YearIsLeap(int AYear) const {
    return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
}

int TKvnCalendar::MonthLength(int AMonth, int AYear) const {
    static constexpr int dni[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (AMonth < 1 || AMonth > 12)
        return 0;
    return dni[AMonth - 1] + (AMonth == 2 && YearIsLeap(AYear) ? 1 : 0);
}

int TKvnCalendar::ShownMonthLength() const {
    return MonthLength(FDate.month(), FDate.year());
}

void TKvnCalendar::UpdateKvCalendar() {
    FUpdating = true;
    struct Koniec {
        bool& f;
        ~Koniec() { f = false; }
    } koniec{FUpdating};
    const QDate pierwszy(FDate.year(), FDate.month(), 1);
    // 1 Sunday .. 7 Saturday.
    const int w = pierwszy.dayOfWeek() % 7 + 1;
    const int a = (w - FStartOfWeek + 7) % 7;
    FMonthOffset = a == 0 ? -5 : 2 - a;
    const int n = FDate.day() - FMonthOffset;
    FCol = n % 7;
    FRow = n / 7 + 1;
    update();
}

QString TKvnCalendar::GetCellText(int ACol, int ARow) const {
    if (ARow == 0) {
        const int d = (FStartOfWeek + ACol) % 7;
        return QLocale().dayName(d == 0 ? 7 : d, QLocale::ShortFormat);
    }
    const int n = ACol + FMonthOffset + 7 * (ARow - 1);
    if (n >= 1 && n <= ShownMonthLength())
        return QString::number(n);
    return {};
}

QDate TKvnCalendar::CellDate(int ACol, int ARow) const {
    if (ARow < 1)
        return {};
    bool ok = false;
    const int n = GetCellText(ACol, ARow).toInt(&ok);
    if (!ok || n == 0)
        return {};
    return QDate(FDate.year(), FDate.month(), n);
}

bool TKvnCalendar::GetCellDayFree(int ACol, int ARow) const {
    if (GetCellText(ACol, ARow).isEmpty())
        return false;
    const QDate d = CellDate(ACol, ARow);
    if (!d.isValid())
        return false;
    bool wolny = d.dayOfWeek() == 7;
    if (IsDayFree)
        IsDayFree(d, wolny);
    return wolny;
}

QString TKvnCalendar::GetCellData(int ACol, int ARow) const {
    return InDays(ACol, ARow) ? FCellData[ACol][ARow - 1] : QString();
}

void TKvnCalendar::SetCellData(int ACol, int ARow, const QString& AText) {
    if (!InDays(ACol, ARow))
        return;
    FCellData[ACol][ARow - 1] = AText;
    UpdateKvCalendar();
}

QColor TKvnCalendar::GetCellColor(int ACol, int ARow) const {
    return InDays(ACol, ARow) ? FCellColor[ACol][ARow - 1] : kBialy;
}

void TKvnCalendar::SetCellColor(int ACol, int ARow, const QColor& AColor) {
    if (!InDays(ACol, ARow))
        return;
    FCellColor[ACol][ARow - 1] = AColor;
    UpdateKvCalendar();
}

void TKvnCalendar::DayToCell(int ADay, int& ARow, int& ACol) const {
    // The column of the 1st of the month.
    const int c = ((1 - FMonthOffset) % 7 + 7) % 7;
    const int n = ADay - 1 + c;
    // Truncating toward zero, as the grid's own arithmetic does.
    ARow = n / 7 + 1;
    ACol = n % 7;
}

QString TKvnCalendar::GetDayData(int ADay) const {
    int r = 0, c = 0;
    DayToCell(ADay, r, c);
    return GetCellData(c, r);
}

void TKvnCalendar::SetDayData(int ADay, const QString& AText) {
    int r = 0, c = 0;
    DayToCell(ADay, r, c);
    SetCellData(c, r, AText);
}

QColor TKvnCalendar::GetDayColor(int ADay) const {
    int r = 0, c = 0;
    DayToCell(ADay, r, c);
    return GetCellColor(c, r);
}

void TKvnCalendar::SetDayColor(int ADay, const QColor& AColor) {
    int r = 0, c = 0;
    DayToCell(ADay, r, c);
    SetCellColor(c, r, AColor);
}

void TKvnCalendar::ClearColor() {
    for (auto& kolumna : FCellColor)
        kolumna.fill(kBialy);
    UpdateKvCalendar();
}

void TKvnCalendar::ClearData() {
    for (auto& kolumna : FCellData)
        kolumna.fill(QString());
    UpdateKvCalendar();
}

void TKvnCalendar::SetDateElement(int AIndex, int AValue) {
    if (AValue < 1)
        return;
    int y = FDate.year(), m = FDate.month(), d = FDate.day();
    switch (AIndex) {
    case 1:
        if (AValue == y)
            return;
        y = AValue;
        break;
    case 2:
        if (AValue > 12 || AValue == m)
            return;
        m = AValue;
        break;
    case 3:
        if (AValue > ShownMonthLength() || AValue == d)
            return;
        d = AValue;
        break;
    default:
        return;
    }
    const QDate nowa(y, m, d);
    if (!nowa.isValid())
        throw EKvnError(QStringLiteral("Nieprawidłowa data: %1-%2-%3")
                            .arg(d, 2, 10, QChar(u'0'))
                            .arg(m, 2, 10, QChar(u'0'))
                            .arg(y));
    FDate = nowa;
    FUseCurrentDate = false;
    UpdateKvCalendar();
    DateChanged();
}

void TKvnCalendar::SetKvCalendarDate(const QDate& AValue) {
    if (!AValue.isValid())
        return;
    FDate = AValue;
    UpdateKvCalendar();
    DateChanged();
}

void TKvnCalendar::SetUseCurrentDate(bool AValue) {
    if (AValue == FUseCurrentDate)
        return;
    FUseCurrentDate = AValue;
    if (AValue) {
        FDate = Dzis();
        UpdateKvCalendar();
    }
}

void TKvnCalendar::SetStartOfWeek(TDayOfWeek AValue) {
    if (AValue < 0 || AValue > 6 || AValue == FStartOfWeek)
        return;
    FStartOfWeek = AValue;
    UpdateKvCalendar();
}

void TKvnCalendar::SetGridLineWidth(int AValue) {
    FGridLineWidth = qMax(0, AValue);
    resizeEvent(nullptr);
    update();
}

void TKvnCalendar::SetTitleFont(const QFont& AFont) {
    FTitleFont = AFont;
    UpdateKvCalendar();
}

void TKvnCalendar::SetDaysFont(const QFont& AFont) {
    FDaysFont = AFont;
    UpdateKvCalendar();
}

void TKvnCalendar::SetFreeDaysFont(const QFont& AFont) {
    FFreeDaysFont = AFont;
    UpdateKvCalendar();
}

void TKvnCalendar::SetDataFont(const QFont& AFont) {
    FDataFont = AFont;
    UpdateKvCalendar();
}

void TKvnCalendar::NextMonth() {
    // The day is kept, cut to the length of the next month (31 January gives the end of February).
    const QDate pierwszy = QDate(FDate.year(), FDate.month(), 1).addMonths(1);
    SetKvCalendarDate(QDate(pierwszy.year(), pierwszy.month(), qMin(FDate.day(), pierwszy.daysInMonth())));
}

void TKvnCalendar::PrevMonth() {
    const QDate pierwszy = QDate(FDate.year(), FDate.month(), 1).addMonths(-1);
    SetKvCalendarDate(QDate(pierwszy.year(), pierwszy.month(), qMin(FDate.day(), pierwszy.daysInMonth())));
}

void TKvnCalendar::NextYear() {
    if (FDate.month() == 2 && FDate.day() == 29)
        SetDay(28);
    SetYear(FDate.year() + 1);
}

void TKvnCalendar::PrevYear() {
    if (FDate.month() == 2 && FDate.day() == 29)
        SetDay(28);
    SetYear(FDate.year() - 1);
}

void TKvnCalendar::DateChanged() {
    if (OnChange)
        OnChange();
}

bool TKvnCalendar::SelectCellAllowed(int ACol, int ARow) const {
    if (FReadOnly && !FUpdating)
        return false;
    return !GetCellText(ACol, ARow).isEmpty() && ARow >= 1;
}

bool TKvnCalendar::SelectCell(int ACol, int ARow) {
    if (!InDays(ACol, ARow) || !SelectCellAllowed(ACol, ARow))
        return false;
    FCol = ACol;
    FRow = ARow;
    update();
    return true;
}

void TKvnCalendar::MouseToCell(const QPoint& APoint, int& ACol, int& ARow) const {
    const int w = FColWidth + FGridLineWidth;
    const int h = FRowHeight + FGridLineWidth;
    if (APoint.x() < 0 || APoint.y() < 0 || w <= 0 || h <= 0 || APoint.x() >= 7 * w || APoint.y() >= 7 * h) {
        ACol = ARow = -1;
        return;
    }
    ACol = APoint.x() / w;
    ARow = APoint.y() / h;
}

void TKvnCalendar::Click() {
    if (OnClick)
        OnClick();
    bool ok = false;
    const int n = GetCellText(FCol, FRow).toInt(&ok);
    if (ok && FRow >= 1)
        SetDay(n);
}

void TKvnCalendar::mousePressEvent(QMouseEvent* event) {
    FActiveX = event->position().toPoint().x();
    FActiveY = event->position().toPoint().y();
    MouseToCell(event->position().toPoint(), FActiveCol, FActiveRow);
    if (event->button() == Qt::LeftButton)
        SelectCell(FActiveCol, FActiveRow);
    QWidget::mousePressEvent(event);
}

void TKvnCalendar::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    int c = -1, r = -1;
    MouseToCell(event->position().toPoint(), c, r);
    if (c == FActiveCol && r == FActiveRow && c >= 0)
        Click();
}

void TKvnCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}

void TKvnCalendar::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    FColWidth = qMax(0, (width() - 6 * FGridLineWidth) / 7);
    FRowHeight = qMax(0, (height() - 6 * FGridLineWidth) / 7);
}

void TKvnCalendar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int w = FColWidth + FGridLineWidth;
    const int h = FRowHeight + FGridLineWidth;
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const QRect cell(c * w, r * h, FColWidth, FRowHeight);
            const QString tekst = GetCellText(c, r);
            if (tekst.isEmpty())
                continue;
            if (r == 0) {
                p.fillRect(cell, palette().button());
                p.setFont(FTitleFont);
                p.setPen(palette().buttonText().color());
                p.drawText(cell, Qt::AlignCenter, tekst);
                continue;
            }
            p.fillRect(cell, GetCellColor(c, r));
            const bool wolny = GetCellDayFree(c, r);
            p.setFont(wolny ? FFreeDaysFont : FDaysFont);
            p.setPen(wolny ? FreeDaysColor : QColor(Qt::black));
            p.drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, tekst);
            const QString dane = GetCellData(c, r);
            if (!dane.isEmpty()) {
                p.setFont(FDataFont);
                p.setPen(DataColor);
                const int wysokosc = QFontMetrics(FDataFont).height();
                p.drawText(QRect(cell.left(), cell.bottom() - wysokosc - 4, cell.width(), wysokosc),
                           Qt::AlignHCenter | Qt::AlignTop, dane);
            }
            if (c == FCol && r == FRow && hasFocus()) {
                p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }
    if (FGridLineWidth > 0) {
        p.setPen(QPen(palette().mid().color(), FGridLineWidth));
        for (int i = 1; i < 7; ++i) {
            p.drawLine(i * w - FGridLineWidth, 0, i * w - FGridLineWidth, 7 * h);
            p.drawLine(0, i * h - FGridLineWidth, 7 * w, i * h - FGridLineWidth);
        }
    }
}
