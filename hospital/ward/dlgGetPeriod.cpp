#include "hospital/ward/dlgGetPeriod.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnFormat.h"
#include "ui/actions/KvnAction.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kStart = QStringLiteral("AStart");
const QString kEnd = QStringLiteral("AEnd");

} // namespace

TdlgGetPeriod::TdlgGetPeriod(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wybierz okres"));
    m_okres = new QLabel(this);
    m_okres->setObjectName(QStringLiteral("lblOkres"));
    m_okres->setAlignment(Qt::AlignCenter);
    DataLayout()->addWidget(m_okres);
    auto* kalendarze = new QHBoxLayout;
    m_poczatek = new QCalendarWidget(this);
    m_poczatek->setObjectName(QStringLiteral("Poczatek"));
    m_koniec = new QCalendarWidget(this);
    m_koniec->setObjectName(QStringLiteral("Koniec"));
    kalendarze->addWidget(m_poczatek);
    kalendarze->addWidget(m_koniec);
    DataLayout()->addLayout(kalendarze);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nJESTOKRES\n"));
    for (QCalendarWidget* c : {m_poczatek, m_koniec}) {
        connect(c, &QCalendarWidget::selectionChanged, this, [this] {
            PokazOkres();
            ActionList()->UpdateFormState(true, true);
        });
        connect(c, &QCalendarWidget::activated, this, [this] {
            ActionList()->UpdateFormState(true, true);
            acnOK()->trigger();
        });
    }
}

void TdlgGetPeriod::Install() {
    TdlgDialogs::Install();
    if (Dane) {
        m_poczatek->setSelectedDate(Dane->FieldByName(kStart)->AsDateTime().date());
        m_koniec->setSelectedDate(Dane->FieldByName(kEnd)->AsDateTime().date());
    }
    PokazOkres();
}

void TdlgGetPeriod::KvnTestForm() {
    SetFormState(QStringLiteral("JESTOKRES"), m_poczatek->selectedDate() <= m_koniec->selectedDate());
}

void TdlgGetPeriod::PokazOkres() {
    QString format = DisplayDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd");
    m_okres->setText(KvnFormat::FormatDateTime(format, m_poczatek->selectedDate().startOfDay()) +
                     QStringLiteral("  >  ") +
                     KvnFormat::FormatDateTime(format, m_koniec->selectedDate().startOfDay()));
}

void TdlgGetPeriod::OkExecute() {
    if (Dane) {
        Dane->FieldByName(kStart)->SetAsDateTime(m_poczatek->selectedDate().startOfDay());
        Dane->FieldByName(kEnd)->SetAsDateTime(m_koniec->selectedDate().startOfDay());
    }
    TdlgDialogs::OkExecute();
}

bool WybierzOkres(QDate& APoczatek, QDate& AKoniec) {
    TKvnOpenDataObject dane;
    dane.FieldByName(kStart)->SetAsDateTime(APoczatek.startOfDay());
    dane.FieldByName(kEnd)->SetAsDateTime(AKoniec.startOfDay());
    QPointer<TdlgGetPeriod> dialog = new TdlgGetPeriod;
    dialog->Dane = &dane;
    if (!ExecuteDialog(dialog))
        return false;
    APoczatek = dane.FieldByName(kStart)->AsDateTime().date();
    AKoniec = dane.FieldByName(kEnd)->AsDateTime().date();
    return true;
}
