#include "clinic/sJednFirm.h"

#include "clinic/dJednostkiFirm.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

TskJednFirm::TskJednFirm(QWidget* parent) : TkvnSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór jednostki firmy kierującej"));
    m_jednostki = NowyZbiorRejestru(this, QStringLiteral("JednostkiFirm"), m_provider);
    DataSource->SetDataSet(m_jednostki);
    ResultKeyFieldName = QStringLiteral("KOD_VII");
    m_jednostki->OnNewRecord = [this](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(m_firma);
    };
    m_jednostki->BeforePost = [](KvnDataSet& d) {
        if (Tekst(d, "KOD_VII").isEmpty() || Tekst(d, "KOD_VIII").isEmpty())
            throw EKvnError(QStringLiteral("Brak kodów resortowych"));
    };
    m_jednostki->AfterPost = [this](KvnDataSet&) {
        if (m_jednostki->ChangeCount() > 0)
            KvnRegisterDataSet(this, *m_jednostki).Save();
    };
    m_jednostki->BeforeDelete = [](KvnDataSet&) {
        if (!Question(QStringLiteral("Czy usunąć opis jednostki ?")))
            throw EKvnAbort();
    };
    m_jednostki->AfterDelete = [this](KvnDataSet&) { KvnRegisterDataSet(this, *m_jednostki).Save(); };

    lblFirma = new QLabel(TopPanel);
    DodajDoPanelu(QStringLiteral("Dla firmy"), lblFirma);
    auto* uwaga = new QLabel(
        QStringLiteral(
            "UWAGA : Wprowadzanie i modyfikacja danych o jednostkach firmy można realizować "
            "bezpośrednio  w wykazie poniżej. Utworzenie nowej jednostki - strzałka w dół na końcu "
            "wykazu. Nazwa jest opcjonalna."),
        this);
    uwaga->setWordWrap(true);
    if (auto* uklad = qobject_cast<QVBoxLayout*>(layout()))
        uklad->insertWidget(uklad->indexOf(TopPanel) + 1, uwaga);

    for (const auto button : {TKvnDBNavigator::nbInsert, TKvnDBNavigator::nbDelete, TKvnDBNavigator::nbPost,
                              TKvnDBNavigator::nbCancel})
        Navigator->ButtonAt(button)->show();
    DataList->SetReadOnly(false);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"KOD_VII", "Kod VII"}, {"KOD_VIII", "Kod VIII"}, {"NAZWA", "Nazwa"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    // The look-up's Enter chooses only while no row is typed and the list is not merely kept.
    const auto wybor = DataList->OnKeyDown;
    DataList->OnKeyDown = [this, wybor](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
        if (m_edycja || Edytowany(*m_jednostki))
            return;
        if (wybor)
            wybor(sender, key, shift);
    };
}

TskJednFirm::~TskJednFirm() = default;

bool TskJednFirm::Wybierz(QWidget* parent, int AFirma, const QString& AOpisFirmy, bool AEdycja) {
    QPointer<TskJednFirm> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    QWidget* wlasciciel = parent ? parent->window() : nullptr;
    KodVII.clear();
    KodVIII.clear();
    return OpenForm(okno, {.Kontekst = TKontekstJednostekFirmy{AFirma, AOpisFirmy, AEdycja},
                           .Modal = true,
                           .MasterForm = qobject_cast<TkvnForm*>(wlasciciel)}) &&
           !KodVII.isEmpty();
}

void TskJednFirm::Install() {
    TkvnSeekForm::Install();
    const auto& k = Kontekst<TKontekstJednostekFirmy>();
    m_firma = k.Firma;
    lblFirma->setText(k.OpisFirmy);
    m_edycja = k.Edycja;
    if (m_edycja) {
        setWindowTitle(QStringLiteral("Edycja wykazu jednostek firmy"));
        btnPobierz->hide();
        btnAnuluj->hide();
    }
    OpenData(false);
}

void TskJednFirm::ZapiszEdycje() {
    if (Edytowany(*m_jednostki))
        m_jednostki->Post();
    if (m_jednostki->Active() && m_jednostki->ChangeCount() > 0)
        KvnRegisterDataSet(this, *m_jednostki).Save();
}

void TskJednFirm::OpenData(bool) {
    ZapiszEdycje();
    m_jednostki->Close();
    TdmJednostkiFirm::OtworzJednostki(*m_jednostki, m_firma);
}

void TskJednFirm::SetResult() {
    ZapiszEdycje();
    if (!MaWiersz(*m_jednostki))
        return;
    KodVII = Tekst(*m_jednostki, "KOD_VII");
    KodVIII = Tekst(*m_jednostki, "KOD_VIII");
}

void TskJednFirm::CloseTest() {
    TkvnSeekForm::CloseTest();
    try {
        ZapiszEdycje();
    } catch (...) {
        KvnRegisterDataSet(this, *m_jednostki).CancelChanges();
    }
}
