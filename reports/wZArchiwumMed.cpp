#include "reports/wZArchiwumMed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnFuncDates.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

QLineEdit* PoleTylkoDoOdczytu(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TwrkZArchiwumMed::TwrkZArchiwumMed(QWidget* parent) : TkvnWorkForm(parent) {
    setWindowTitle(QStringLiteral("Przywracanie danych medycznych z archiwum"));
    m_archiwum = new TdmArchiwum(this);
    m_qPobyty = m_archiwum->NewQuery();
    m_query = m_archiwum->NewQuery();
    BuildControls();
    AdresArchiwum->setText(m_archiwum->BazaArchiwum());
    actExecute->SetActionStates(QStringLiteral("[FORM]\n!WORKING\nSADANEARCHIWUM\n"));
    actExecute->setText(QStringLiteral("Przywróć dane z archiwum"));
    DodajPrzycisk(actExecute, QStringLiteral("Przywróć dane z archiwum"));
    DodajPrzycisk(actCancel, QStringLiteral("Przerwij"));
}

TwrkZArchiwumMed::~TwrkZArchiwumMed() = default;

void TwrkZArchiwumMed::BuildControls() {
    auto* form = new QFormLayout(pnlMain);
    AdresArchiwum = PoleTylkoDoOdczytu(pnlMain);
    form->addRow(QStringLiteral("Baza archiwum"), AdresArchiwum);
    Dotyczy = PoleTylkoDoOdczytu(pnlMain);
    form->addRow(QStringLiteral("Dotyczy"), Dotyczy);
    RokOd = new TKvnComboBox(pnlMain);
    RokDo = new TKvnComboBox(pnlMain);
    for (TKvnComboBox* rok : {RokOd, RokDo}) {
        rok->SetDictionary(QStringLiteral("Lata"));
        actCtrlEnabled->RegisterControl(rok);
    }
    form->addRow(QStringLiteral("Za okres od roku"), RokOd);
    form->addRow(QStringLiteral("do roku"), RokDo);
    auto* liczniki = new QWidget(pnlMain);
    auto* licznikiLayout = new QHBoxLayout(liczniki);
    licznikiLayout->setContentsMargins(0, 0, 0, 0);
    OPobyty = PoleTylkoDoOdczytu(liczniki);
    PPobyty = PoleTylkoDoOdczytu(liczniki);
    EPominieto = PoleTylkoDoOdczytu(liczniki);
    EPominieto->setObjectName(QStringLiteral("Pominieto"));
    licznikiLayout->addWidget(new QLabel(QStringLiteral("ODCZYTANO"), liczniki));
    licznikiLayout->addWidget(OPobyty);
    licznikiLayout->addWidget(new QLabel(QStringLiteral("PRZYWRÓCONO"), liczniki));
    licznikiLayout->addWidget(PPobyty);
    licznikiLayout->addWidget(new QLabel(QStringLiteral("POMINIĘTO"), liczniki));
    licznikiLayout->addWidget(EPominieto);
    form->addRow(liczniki);
    UsunZArchiwum = new QCheckBox(QStringLiteral("Usuń z archiwum"), pnlMain);
    actCtrlEnabled->RegisterControl(UsunZArchiwum);
    form->addRow(UsunZArchiwum);
    LOpisBledu = new QLabel(pnlMain);
    LOpisBledu->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(LOpisBledu);
}

int TwrkZArchiwumMed::BiezacyRok() {
    return KvnClock::Instance().Now().date().year();
}

void TwrkZArchiwumMed::Install() {
    if (!Installed()) {
        const TKvnProgram* program = TKvnProgram::Current();
        const int rok = qMax(program ? program->StartedYear : 0, BiezacyRok() - 2);
        RokOd->SetIValue(rok);
        RokDo->SetIValue(rok);
        m_saDaneArchiwum = true;
        LOpisBledu->clear();
        const auto& k = Kontekst<TKontekstPacjentaZOpisem>();
        m_pacjentRunu = k.Pacjent;
        if (m_pacjentRunu <= 0) {
            Dotyczy->setText(QStringLiteral("Całość instalacji"));
        } else {
            Dotyczy->setText(k.OpisPacjenta);
            if (!m_archiwum->ArchiwumConnected() && !m_archiwum->OtwarcieArchiwum()) {
                m_saDaneArchiwum = false;
                LOpisBledu->setText(QStringLiteral("Brak dostępu do archiwum"));
            }
            if (m_archiwum->ArchiwumConnected()) {
                m_saDaneArchiwum = TdmArchiwum::SaPobytyPacjenta(*m_query, m_pacjentRunu);
                if (!m_saDaneArchiwum)
                    LOpisBledu->setText(QStringLiteral("Brak danych archiwalnych dla pacjenta"));
            }
        }
        m_usunDostepne = m_pacjentRunu > 0 && program && program->UserId.toUpper() == QLatin1String("SYSDBA");
        UsunZArchiwum->setVisible(m_usunDostepne);
        SetFormState(QStringLiteral("SADANEARCHIWUM"), m_saDaneArchiwum);
    }
    TkvnWorkForm::Install();
}

bool TwrkZArchiwumMed::UsuwacZArchiwum() const {
    return m_usunDostepne && UsunZArchiwum->isChecked();
}

void TwrkZArchiwumMed::ZerujLiczniki() {
    m_odczytano = 0;
    m_przywrocono = 0;
    m_pominieto = 0;
}

void TwrkZArchiwumMed::PokazLiczniki() {
    OPobyty->setText(QString::number(m_odczytano));
    PPobyty->setText(QString::number(m_przywrocono));
    EPominieto->setText(QString::number(m_pominieto));
    QCoreApplication::processEvents();
}

void TwrkZArchiwumMed::BeforeWork() {
    TkvnWorkForm::BeforeWork();
    if (RokDo->IValue() < RokOd->IValue())
        throw EKvnError(QStringLiteral("Błędny okres"));
    const int ostatniRok = BiezacyRok() - 2;
    if (RokDo->IValue() > ostatniRok)
        throw EKvnError(
            QStringLiteral("W archiwum są tylko dane z roku %1 i lat wcześniejszych").arg(ostatniRok));
    if (!m_archiwum->ArchiwumConnected() && !m_archiwum->OtwarcieArchiwum())
        throw EKvnError(QStringLiteral("Brak dostępu do danych archiwalnych"));
    m_start = KvnClock::Instance().Now();
    ZerujLiczniki();
    PokazLiczniki();
}

void TwrkZArchiwumMed::DoExecute() {
    TkvnWorkForm::DoExecute();
    m_od = QDate(RokOd->IValue(), 1, 1);
    m_do = QDate(RokDo->IValue(), 12, 31);
    DoUwag(QStringLiteral("Otwieranie danych ... "));
    TdmArchiwum::PobytyOkresuOtworz(*m_qPobyty, m_od, m_do, m_pacjentRunu);
    bool pierwszy = true;
    for (; !m_qPobyty->Eof(); m_qPobyty->Next()) {
        if (Cancel())
            throw EKvnAbort();
        if (pierwszy)
            DoUwag(QStringLiteral("Przywracanie z archiwum ... "));
        pierwszy = false;
        ++m_odczytano;
        m_pacjent = m_qPobyty->FieldByName(QStringLiteral("PACJENT")).AsInteger();
        m_pobyt = m_qPobyty->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        m_rodzaj = m_qPobyty->FieldByName(QStringLiteral("RODZAJ")).AsString().trimmed().toUpper();
        m_doUsuniecia = false;
        PrzywrocJedenPobyt();
        PokazLiczniki();
    }
}

void TwrkZArchiwumMed::DoDBExecute() {
    TkvnWorkForm::DoDBExecute();
    if (m_archiwum->PobytWBazieGlownej(m_pobyt)) {
        ++m_pominieto;
        return;
    }
    PrzywrocPobyt();
    m_doUsuniecia = UsuwacZArchiwum();
    ++m_przywrocono;
}

void TwrkZArchiwumMed::PrzywrocPobyt() {
    m_archiwum->PrzywrocPobyt(
        *m_query, m_pacjent, m_pobyt, m_rodzaj, UsuwacZArchiwum(), [this](int APozycja) {
            DoUwag(QStringLiteral(
                       "Pobyt %1: brak w bazie pozycji obrotu %2, nie przywrócono jej powiązania z pobytem")
                       .arg(m_pobyt)
                       .arg(APozycja));
        });
}

void TwrkZArchiwumMed::PrzywrocJedenPobyt() {
    // The stay's archive reads and, after its main commit, its deletion share one archive
    // transaction: only a stay whose restore has committed may leave the archive.
    m_archiwum->StartTransaction();
    auto rollback = qScopeGuard([this] {
        try {
            m_archiwum->RollbackTransaction();
        } catch (const std::exception&) {
            // The error that ended the stay is the one to report.
        }
    });
    RunDBExecute();
    if (m_doUsuniecia) {
        rollback.dismiss();
        UsunPobytZArchiwum();
        return;
    }
    rollback.dismiss();
    m_archiwum->CommitTransaction();
}

void TwrkZArchiwumMed::UsunPobytZArchiwum() {
    try {
        m_archiwum->UsunPobyt(m_pacjent, m_pobyt, *m_qPobyty, *m_query, false);
        m_archiwum->CommitTransaction();
    } catch (const std::exception& error) {
        try {
            m_archiwum->RollbackTransaction();
        } catch (const std::exception&) {
            // Nothing of the deletion stays either way.
        }
        const QString powod = QString::fromUtf8(error.what());
        m_archiwum->PrzywrocDateArchiwum(m_pobyt,
                                         m_qPobyty->FieldByName(QStringLiteral("W_ARCHIWUM_OD")).Value());
        const QString tekst = QStringLiteral("Pobyt %1 przywrócono, ale nie usunięto go z archiwum: %2. "
                                             "Pobyt zachował datę archiwizacji; przerwano pracę.")
                                  .arg(m_pobyt)
                                  .arg(powod);
        DoUwag(tekst);
        throw EKvnError(tekst);
    }
}

void TwrkZArchiwumMed::AfterWork() {
    const qint64 sekundy = m_start.isValid() ? m_start.secsTo(KvnClock::Instance().Now()) : 0;
    DoUwag(QStringLiteral("Czas pracy : ") + DurationText(sekundy));
}
