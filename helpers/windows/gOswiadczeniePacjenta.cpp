#include "helpers/windows/gOswiadczeniePacjenta.h"

#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnListBox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QVBoxLayout>

QDate OswiadczenieData;
QString OswiadczeniePodstawa;
QString OswiadczenieTytul;
bool OswiadczenieTelefonicznie = false;

namespace {

const QString kWlasne = QStringLiteral("OSW");
const QString kPierwszyTytul = QStringLiteral("1;U");

struct Tytul {
    const char* value;
    const char* name;
    bool guardianOnly;
};

// Bases 6 and 7 concern minors, so only a guardian states them.
const Tytul kTytuly[] = {
    {"1;U", "z tytułu objęcia ubezpieczeniem zdrowotnym", false},
    {"2;N", "decyzja wójta/burmistrza", false},
    {"5;BU", "obyw.polski w okr.30dni od wygaśn.obow.ubezp.- art.67 ust.4", false},
    {"5;UC", "obyw.polski po ukończeniu szkoły - art.67 ust.5", false},
    {"5;CH", "obyw.polski pobierający zas. chor./wyp. - art.67 ust.6", false},
    {"5;EM", "obyw.polski ubiegający się o emeryt./rentę - art.67 ust.7", false},
    {"6;IA", "obyw.polski przed ukończeniem 18 roku życia", true},
    {"7;IAU", "uchodźca przed ukończeniem 18 roku życia", true},
    {"8;IB", "obyw.polska w okresie ciąży, porodu lub połogu", false},
    {"9;IBU", "uchodźca w okresie ciąży, porodu lub połogu", false},
};

} // namespace

QStringList TytulyOswiadczenia(const QString& kind) {
    const bool own = kind == kWlasne;
    QStringList lines;
    for (const Tytul& tytul : kTytuly) {
        if (own && tytul.guardianOnly)
            continue;
        lines << QString::fromUtf8(tytul.value) + u'=' + QString::fromUtf8(tytul.name);
    }
    return lines;
}

TdlgOswiadczeniePacjenta::TdlgOswiadczeniePacjenta(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Dane oświadczenia"));
    m_monthCalendar = new QCalendarWidget(this);
    m_monthCalendar->setObjectName(QStringLiteral("MonthCalendar"));
    m_tytulOswiadczenia = new TKvnListBox(this);
    m_tytulOswiadczenia->setObjectName(QStringLiteral("TytulOswiadczenia"));
    m_oswTel = new QCheckBox(QStringLiteral("Oświadczenie przyjęto telefonicznie"), this);
    m_oswTel->setObjectName(QStringLiteral("OswTel"));
    DataLayout()->addWidget(m_monthCalendar);
    DataLayout()->addWidget(m_tytulOswiadczenia, 1);
    DataLayout()->addWidget(m_oswTel);
    // A statement without a title cannot be recorded.
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nWYBRANO\n"));
    connect(m_tytulOswiadczenia, &QListWidget::itemSelectionChanged, this,
            [this] { ActionList()->UpdateFormState(true, true); });
}

void TdlgOswiadczeniePacjenta::Install() {
    TdlgDialogs::Install();
    const QDate today = KvnClock::Instance().Now().date();
    m_monthCalendar->setMaximumDate(today);
    m_monthCalendar->setSelectedDate(today);
    const QString& kind = Kontekst<TKontekstOswiadczeniaPacjenta>().Rodzaj;
    setWindowTitle(kind == kWlasne ? QStringLiteral("Oświadczenie własne")
                                   : QStringLiteral("Oświadczenie opiekuna"));
    m_tytulOswiadczenia->SetLocalDictionary(TytulyOswiadczenia(kind));
    m_tytulOswiadczenia->LocalRefresh();
    m_tytulOswiadczenia->SetValue(kPierwszyTytul);
}

void TdlgOswiadczeniePacjenta::KvnTestForm() {
    SetFormState(QStringLiteral("WYBRANO"), !m_tytulOswiadczenia->Value().isEmpty());
}

void TdlgOswiadczeniePacjenta::OkExecute() {
    QString value = m_tytulOswiadczenia->Value();
    if (value.isEmpty())
        throw EKvnError(QStringLiteral("Wybierz tytuł oświadczenia."));
    OswiadczenieData = m_monthCalendar->selectedDate();
    OswiadczeniePodstawa = CutToken(value, u';');
    OswiadczenieTytul = value;
    OswiadczenieTelefonicznie = m_oswTel->isChecked();
    TdlgDialogs::OkExecute();
}

bool PobierzOswiadczenie(const QString& kind) {
    QPointer<TdlgOswiadczeniePacjenta> dialog;
    return ExecuteDialog(dialog, TKontekstOswiadczeniaPacjenta{kind});
}
