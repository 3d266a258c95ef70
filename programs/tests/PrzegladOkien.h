#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

// What a window shown on the workstation's screen must not show: an edge beyond the screen, a
// control squashed below its font or drawn over its neighbour, a raw field name, "True"/"False",
// an English word or a known misspelling for a caption, a date in another format than the
// user's dd.MM.yyyy, a short value cut in its grid column.
namespace KvnPrzegladOkien {

inline QString Opis(const QWidget& w) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w.metaObject()->className()), w.objectName());
}

// Shown as the window shows it: on the current page of a tab or stack only.
inline QList<QWidget*> Widoczne(QWidget& okno) {
    QList<QWidget*> widoczne;
    for (QWidget* w : okno.findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisibleTo(&okno))
            widoczne << w;
    return widoczne;
}

// Inside a composite control (the edit of a combo box, a grid's header): not a control of the form.
inline bool Wewnetrzny(const QWidget& w) {
    for (const QWidget* p = w.parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

inline bool PoleEdycji(const QWidget& w) {
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w);
}

// The controls a person reads or works in a row of a form.
inline bool Kontrolka(const QWidget& w) {
    if (PoleEdycji(w) || qobject_cast<const QAbstractButton*>(&w))
        return true;
    const auto* etykieta = qobject_cast<const QLabel*>(&w);
    return etykieta && !etykieta->text().trimmed().isEmpty();
}

// The edge of the window (its frame included) beyond the available screen, or a layout asking for
// more than the screen has.
inline QStringList PozaEkranem(QWidget& okno) {
    QStringList bledy;
    const QScreen* ekran = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen();
    const QRect dostepne = ekran->availableGeometry();
    const QRect ramka = okno.frameGeometry();
    if (!dostepne.contains(ramka))
        bledy << QStringLiteral("okno %1×%2 w (%3, %4) poza ekranem %5×%6")
                     .arg(ramka.width())
                     .arg(ramka.height())
                     .arg(ramka.x())
                     .arg(ramka.y())
                     .arg(dostepne.width())
                     .arg(dostepne.height());
    const QSize obramowanie = ramka.size() - okno.geometry().size();
    QSize minimum = okno.minimumSize();
    if (okno.layout())
        minimum = minimum.expandedTo(okno.layout()->totalMinimumSize());
    if ((minimum + obramowanie).boundedTo(dostepne.size()) != minimum + obramowanie)
        bledy << QStringLiteral("okno wymaga co najmniej %1×%2").arg(minimum.width()).arg(minimum.height());
    return bledy;
}

// Where a squashed control sits: its containers' classes, names and heights, the nearest first.
inline QString Rodzice(const QWidget& w) {
    QString opis;
    int n = 0;
    for (const QWidget* p = w.parentWidget(); p && !p->isWindow() && n < 12; p = p->parentWidget(), ++n)
        opis += QStringLiteral(" < %1(%2 min %3 pol %4)")
                    .arg(Opis(*p))
                    .arg(p->height())
                    .arg(p->minimumSizeHint().height())
                    .arg(int(p->sizePolicy().verticalPolicy()));
    return opis;
}

// Controls of no height, lower than their font, or lying over a neighbour of the same row.
inline QStringList Sciesnione(QWidget& okno) {
    QStringList bledy;
    QList<QWidget*> kontrolki;
    for (QWidget* w : Widoczne(okno))
        if (Kontrolka(*w) && !Wewnetrzny(*w))
            kontrolki << w;
    for (QWidget* w : kontrolki) {
        if (w->height() <= 0 || (PoleEdycji(*w) && w->width() <= 0))
            bledy << Opis(*w) + QStringLiteral(" bez wysokości") + Rodzice(*w);
        else if (w->height() < w->fontMetrics().height())
            bledy << Opis(*w) +
                         QStringLiteral(" niższa niż czcionka: %1 < %2")
                             .arg(w->height())
                             .arg(w->fontMetrics().height()) +
                         Rodzice(*w);
    }
    // A list or grid that shows fewer than three rows, or is narrower than 150 px while its columns
    // need more, is a strip nobody can work in: its layout gave the room to something else.
    for (QWidget* w : Widoczne(okno)) {
        auto* v = qobject_cast<QAbstractItemView*>(w);
        if (!v || Wewnetrzny(*v) || qobject_cast<QHeaderView*>(v) || !v->viewport())
            continue;
        const int wiersz = v->fontMetrics().height() + 4;
        const QHeaderView* naglowek = v->findChild<QHeaderView*>();
        const int kolumny = naglowek && naglowek->orientation() == Qt::Horizontal ? naglowek->length()
                                                                                  : v->viewport()->width();
        if (v->viewport()->height() < 3 * wiersz)
            bledy << Opis(*v) +
                         QStringLiteral(" lista %1×%2 nie mieści trzech wierszy")
                             .arg(v->width())
                             .arg(v->height()) +
                         Rodzice(*v);
        else if (v->viewport()->width() < std::min(kolumny, 150))
            bledy << Opis(*v) + QStringLiteral(" lista %1×%2 za wąska").arg(v->width()).arg(v->height()) +
                         Rodzice(*v);
    }
    // A control cut by the edge of a container it lies in (the window's edge included) cannot be
    // read or reached; inside a scrolled area the cut is the scrolling's, not a fault.
    for (QWidget* w : kontrolki) {
        QRect rect(w->mapTo(&okno, QPoint(0, 0)), w->size());
        // Up to the window looked at: a docked page is checked inside its page, not its program.
        for (QWidget* p = w->parentWidget(); p;
             p = p == &okno || p->isWindow() ? nullptr : p->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(p->parentWidget()) &&
                static_cast<QAbstractScrollArea*>(p->parentWidget())->viewport() == p)
                break;
            const QRect obszar(p->mapTo(&okno, QPoint(0, 0)), p->size());
            const QRect widac = rect & obszar;
            if (widac.width() < rect.width() - 2 || widac.height() < rect.height() - 2) {
                bledy << Opis(*w) + QStringLiteral(" ucięta krawędzią ") + Opis(*p) +
                             QStringLiteral(": widać %1×%2 z %3×%4")
                                 .arg(widac.width())
                                 .arg(widac.height())
                                 .arg(rect.width())
                                 .arg(rect.height());
                break;
            }
        }
    }
    for (qsizetype i = 0; i < kontrolki.size(); ++i) {
        QWidget* a = kontrolki.at(i);
        if (qobject_cast<QStackedLayout*>(a->parentWidget() ? a->parentWidget()->layout() : nullptr))
            continue;
        for (qsizetype j = i + 1; j < kontrolki.size(); ++j) {
            QWidget* b = kontrolki.at(j);
            if (b->parentWidget() != a->parentWidget())
                continue;
            const QRect wspolne = a->geometry() & b->geometry();
            if (wspolne.width() > 2 && wspolne.height() > 2)
                bledy << Opis(*a) + QStringLiteral(" zachodzi na ") + Opis(*b);
        }
    }
    return bledy;
}

// The texts a person reads in the window: captions, titles of pages and columns.
struct Tekst {
    QString tekst;
    QString skad;
    bool podpis = true; // a caption or title, not a value
};

inline QList<Tekst> Teksty(QWidget& okno) {
    QList<Tekst> teksty{{okno.windowTitle(), QStringLiteral("tytuł okna")}};
    for (QWidget* w : Widoczne(okno)) {
        if (auto* l = qobject_cast<QLabel*>(w); l && !Wewnetrzny(*l))
            teksty.append({l->text(), Opis(*l)});
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !Wewnetrzny(*b))
            teksty.append({b->text().remove(u'&'), Opis(*b)});
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            teksty.append({g->title().remove(u'&'), Opis(*g)});
        else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    teksty.append({t->tabText(i).remove(u'&'), Opis(*t)});
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QHeaderView* naglowek = v->findChild<QHeaderView*>();
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                if (naglowek && naglowek->orientation() == Qt::Horizontal && naglowek->isSectionHidden(c))
                    continue;
                teksty.append(
                    {v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), Opis(*v)});
                for (int r = 0; r < std::min(v->model()->rowCount(), 30); ++r)
                    teksty.append(
                        {v->model()->index(r, c).data(Qt::DisplayRole).toString(), Opis(*v), false});
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(w);
                   e && !Wewnetrzny(*e) && e->echoMode() == QLineEdit::Normal)
            teksty.append({e->text(), Opis(*e), false});
    }
    return teksty;
}

// What no caption, title or message may hold; a value may hold an identifier, never True/False
// or a date in another format.
// Captions the system's own texts give exactly so, though they look like slips.
inline const QStringList& WlasneTeksty() {
    static const QStringList teksty{QStringLiteral("e_skierowanie"), QStringLiteral("Wybór świadczeia NFZ"),
                                    QStringLiteral("W receptatiuszu dla : ")};
    return teksty;
}

inline QString ZlyTekst(const Tekst& t, bool identyfikatory = true) {
    if (WlasneTeksty().contains(t.tekst))
        return {};
    static const QRegularExpression prawda(QStringLiteral("\\b(True|False|true|false)\\b"));
    static const QRegularExpression data(QStringLiteral("\\b(\\d{4}-\\d{2}-\\d{2}|\\d{2}-\\d{2}-\\d{4})\\b"));
    // A name of a field or a program's identifier: a capital, small letters and another capital
    // glued on, or words joined by an underscore.
    static const QRegularExpression identyfikator(
        QStringLiteral("\\b([A-ZĄĆĘŁŃÓŚŹŻ][a-ząćęłńóśźż]+[A-ZĄĆĘŁŃÓŚŹŻ]\\w*|[A-Za-z]+_\\w+)"));
    static const QRegularExpression obce(QStringLiteral(
        "\\b(Cancel|Close|Save|Open|Delete|Error|Warning|Yes|Name|Date|Value|Search|Print|File|Help|Apply|"
        "Unknown|None|Loading|Select|Remove|Add|Insert|Total)\\b"));
    // Polish words typed without their letters, and typing slips met on the screens.
    static const QRegularExpression bledne(QStringLiteral(
        "\\b(Wartosc|wartosc|Zaklad|zaklad|Blad|blad|Ilosc|ilosc|Oddzial|oddzial|Swiadczen\\w*|swiadczen\\w*|"
        "Lozk\\w*|"
        "lozk\\w*|Uzytkownik\\w*|uzytkownik\\w*|Nazwisko i imie|Zrodl\\w*|zrodl\\w*|Pozycje dokumentu "
        "magazynowego)\\b"));
    const QString& s = t.tekst;
    if (auto m = prawda.match(s); m.hasMatch())
        return m.captured(0);
    if (auto m = data.match(s); m.hasMatch())
        return m.captured(0);
    if (!t.podpis)
        return {};
    if (auto m = identyfikator.match(s); identyfikatory && m.hasMatch())
        return m.captured(0);
    if (auto m = obce.match(s); m.hasMatch())
        return m.captured(0);
    if (auto m = bledne.match(s); m.hasMatch())
        return m.captured(0);
    return {};
}

inline QStringList ZleTeksty(QWidget& okno) {
    QStringList bledy;
    for (const Tekst& t : Teksty(okno))
        if (const QString zle = ZlyTekst(t); !zle.isEmpty())
            bledy << QStringLiteral("%1 \"%2\": %3").arg(t.skad, t.tekst.left(80), zle);
    for (QWidget* w : Widoczne(okno))
        if (auto* d = qobject_cast<QDateTimeEdit*>(w);
            d && !Wewnetrzny(*d) && d->displayedSections() & QDateTimeEdit::DateSections_Mask &&
            !d->displayFormat().startsWith(QStringLiteral("dd.MM.yyyy")))
            bledy << Opis(*d) + QStringLiteral(" pokazuje datę jako ") + d->displayFormat();
    return bledy;
}

// Short values (codes, symbols, dates, amounts) cut by their grid column.
inline QStringList UcieteWartosci(QWidget& okno) {
    QStringList bledy;
    for (QWidget* w : Widoczne(okno)) {
        auto* v = qobject_cast<QAbstractItemView*>(w);
        QHeaderView* naglowek = v ? v->findChild<QHeaderView*>() : nullptr;
        if (!naglowek || naglowek->orientation() != Qt::Horizontal || !v->model())
            continue;
        for (int c = 0; c < naglowek->count(); ++c) {
            if (naglowek->isSectionHidden(c) || naglowek->sectionSize(c) == 0)
                continue;
            for (int r = 0; r < std::min(v->model()->rowCount(), 30); ++r) {
                const QString tekst = v->model()->index(r, c).data(Qt::DisplayRole).toString();
                if (tekst.isEmpty() || tekst.size() > 16)
                    continue;
                const int potrzeba = v->fontMetrics().horizontalAdvance(tekst) + 6;
                if (naglowek->sectionSize(c) < potrzeba) {
                    bledy << QStringLiteral("%1 kolumna \"%2\" ucina \"%3\": %4 < %5")
                                 .arg(Opis(*v),
                                      v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                                      tekst)
                                 .arg(naglowek->sectionSize(c))
                                 .arg(potrzeba);
                    break;
                }
            }
        }
    }
    return bledy;
}

// Every finding of the window, each line headed by the window's class and title.
inline QStringList Przeglad(QWidget& okno) {
    QStringList bledy;
    if (okno.isWindow())
        bledy << PozaEkranem(okno);
    bledy << Sciesnione(okno) << ZleTeksty(okno) << UcieteWartosci(okno);
    const QString naglowek =
        QStringLiteral("[%1 \"%2\"] ")
            .arg(QString::fromLatin1(okno.metaObject()->className()), okno.windowTitle());
    for (QString& b : bledy)
        b.prepend(naglowek);
    return bledy;
}

// A message or question the window told the user.
inline QStringList ZlyKomunikat(const QString& komunikat) {
    // Messages name files, libraries and values: only the words of the user's language count.
    const QString zle = ZlyTekst({komunikat, QStringLiteral("komunikat"), true}, false);
    if (zle.isEmpty())
        return {};
    return {QStringLiteral("komunikat \"%1\": %2").arg(komunikat.left(120), zle)};
}

} // namespace KvnPrzegladOkien
