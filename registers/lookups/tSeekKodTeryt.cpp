#include "registers/lookups/tSeekKodTeryt.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "platform/data/KvnDataSet.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnRecordLink.h"
#include "ui/grid/KvnDBGrid.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

QString Parametr(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params.ReadAsString(section, key) : QString();
}

} // namespace

TtrSeekKodTeryt::TtrSeekKodTeryt(QWidget* parent) : TkvnTreeSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór kodu terytorialnego"));

    // Dane gets the description and the voivodeship beside the template's keys and names.
    Dane->Close();
    Dane->FieldDefs().Add(QStringLiteral("Opis"), KvnFieldType::String, 120);
    Dane->FieldDefs().Add(QStringLiteral("Wojewodztwo"), KvnFieldType::String, 2);
    Dane->CreateDataSet();
    Dane->OnFilterRecord = [this](KvnDataSet& d, bool& accept) { Filtruj(d, accept); };

    Wykaz->AddColumn(QStringLiteral("Result"), QStringLiteral("Kod"));
    Wykaz->AddColumn(QStringLiteral("Name1"), QStringLiteral("Powiat"));
    Wykaz->AddColumn(QStringLiteral("Name2"), QStringLiteral("Miejscowość"));

    // The voivodeship and the name go in front of the buttons of the top strip.
    auto* top = qobject_cast<QBoxLayout*>(btnPobierz->parentWidget()->layout());
    QWidget* panel = btnPobierz->parentWidget();
    cbWojewodztwo = new TKvnComboBox(panel);
    cbWojewodztwo->setObjectName(QStringLiteral("cbWojewodztwo"));
    eNazwa = new TKvnEdit(panel);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    int pozycja = 0;
    top->insertWidget(pozycja++, new QLabel(QStringLiteral("Województwo"), panel));
    top->insertWidget(pozycja++, cbWojewodztwo);
    top->insertWidget(pozycja++, new QLabel(QStringLiteral("&Nazwa"), panel));
    top->insertWidget(pozycja++, eNazwa, 1);

    // The description strip shows the row's description and code instead of the county's name.
    LOpisKodu = new QLabel(LOpis->parentWidget());
    LOpisKodu->setObjectName(QStringLiteral("LOpisKodu"));
    static_cast<QBoxLayout*>(LOpis->parentWidget()->layout())->insertWidget(0, LOpisKodu, 1);
    LOpis->hide();
    m_opis = std::make_unique<TKvnRecordLink>();
    m_opis->SetDataSource(DaneSource);
    m_opis->OnRowChange = [this] { PokazOpis(); };

    cbWojewodztwo->OnChange = [this](QWidget*) { SetWojewodztwo(cbWojewodztwo->Value()); };
    connect(eNazwa, &QLineEdit::textEdited, this, [this] { RunReported([this] { NazwaZmieniona(); }); });
}

TtrSeekKodTeryt::~TtrSeekKodTeryt() {
    m_opis->SetDataSource(nullptr);
}

void TtrSeekKodTeryt::PokazOpis() {
    const bool wiersz = MaWiersz(*Dane);
    LOpisKodu->setText(wiersz ? Dane->FieldByName(QStringLiteral("Opis")).AsString() + QStringLiteral("   ") +
                                    Dane->FieldByName(QStringLiteral("Result")).AsString()
                              : QString());
}

QString TtrSeekKodTeryt::Wybierz(QPointer<TtrSeekKodTeryt>& okno) {
    return SeekInTree(okno);
}

void TtrSeekKodTeryt::Install() {
    if (!m_wczytane) {
        FWojewodztwo.clear();
        OrygColorNazwa = eNazwa->palette().color(QPalette::Text);
        {
            KvnWaitCursor klepsydra;
            WczytajDane();
            m_wczytane = true;
            if (TKvnProgram* program = TKvnProgram::Current()) {
                cbWojewodztwo->SetLocalDictionary(program->Params.GetSection(QStringLiteral("Wojewodztwa")));
                FWojewodztwo =
                    program->Variables.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("Wojewodztwo"))
                        .trimmed();
            }
            cbWojewodztwo->SetValue(FWojewodztwo);
            Dane->SetFiltered(true);
            Dane->Refilter();
            UtworzDrzewo(true, true, true);
        }
    }
    TkvnTreeSeekForm::Install();
}

void TtrSeekKodTeryt::WczytajDane() {
    PodczasOdczytu = true;
    Dane->DisableControls();
    Dane->EmptyDataSet();
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT"),
                  QStringLiteral(" P.Wojewodztwo, P.Powiat, P.Nazwa AS NazwaPowiatu,"),
                  QStringLiteral(" G.Gmina, G.RodzajGminy, G.Nazwa AS NazwaGminy"),
                  QStringLiteral("FROM Powiaty P, Gminy G"),
                  QStringLiteral("WHERE"),
                  QStringLiteral("  G.Wojewodztwo = P.Wojewodztwo AND G.Powiat = P.Powiat AND"),
                  QStringLiteral("  G.RodzajGminy <> '3' "),
                  QStringLiteral("ORDER BY G.Wojewodztwo, G.Powiat, G.Gmina, G.RodzajGminy")};
    try {
        query->Open();
        QHash<QString, QString> wojewodztwa;
        for (; !query->Eof(); query->Next()) {
            const auto tekst = [&query](const char* name) {
                return query->FieldByName(QString::fromLatin1(name)).AsString().trimmed();
            };
            const QString woj = tekst("WOJEWODZTWO");
            const QString powiat = tekst("POWIAT");
            const QString gmina = tekst("GMINA") + tekst("RODZAJGMINY");
            const QString nazwaPowiatu = TranslatePolish(tekst("NAZWAPOWIATU"), false);
            const QString nazwaGminy = TranslatePolish(tekst("NAZWAGMINY"), false);
            if (!wojewodztwa.contains(woj))
                wojewodztwa.insert(woj, Parametr(QStringLiteral("Wojewodztwa"), woj));
            Dane->Append();
            Dane->FieldByName(QStringLiteral("Wojewodztwo")).SetAsString(woj);
            Dane->FieldByName(QStringLiteral("Key1")).SetAsString(powiat);
            Dane->FieldByName(QStringLiteral("Key2")).SetAsString(gmina);
            Dane->FieldByName(QStringLiteral("Result")).SetAsString(woj + powiat + gmina);
            Dane->FieldByName(QStringLiteral("Name1")).SetAsString(nazwaPowiatu);
            Dane->FieldByName(QStringLiteral("Name2")).SetAsString(nazwaGminy);
            Dane->FieldByName(QStringLiteral("Opis"))
                .SetAsString((wojewodztwa.value(woj) + QStringLiteral(", ") + nazwaPowiatu +
                              QStringLiteral(", ") + nazwaGminy)
                                 .left(120));
            Dane->Post();
        }
    } catch (...) {
        Dane->EnableControls();
        PodczasOdczytu = false;
        throw;
    }
    Dane->EnableControls();
    PodczasOdczytu = false;
}

void TtrSeekKodTeryt::Filtruj(KvnDataSet& d, bool& accept) const {
    accept = FWojewodztwo.isEmpty() ||
             d.FieldByName(QStringLiteral("Wojewodztwo")).AsString().trimmed() == FWojewodztwo;
    const QString nazwa = eNazwa->text().trimmed();
    if (accept && !nazwa.isEmpty())
        accept =
            ContainsAllWords(nazwa.toUpper(), d.FieldByName(QStringLiteral("Opis")).AsString().toUpper());
}

void TtrSeekKodTeryt::Przebuduj() {
    Dane->Refilter();
    UtworzDrzewo(true, true, true);
}

void TtrSeekKodTeryt::SetWojewodztwo(const QString& code) {
    FWojewodztwo = code.trimmed();
    if (cbWojewodztwo->Value() != FWojewodztwo)
        cbWojewodztwo->SetValue(FWojewodztwo);
    if (m_wczytane)
        Przebuduj();
}

void TtrSeekKodTeryt::NazwaZmieniona() {
    QPalette paleta = eNazwa->palette();
    paleta.setColor(QPalette::Text, OrygColorNazwa);
    eNazwa->setPalette(paleta);
    Przebuduj();
    if (Dane->IsEmpty()) {
        const TKvnProgram* program = TKvnProgram::Current();
        paleta.setColor(QPalette::Text, program ? program->ColorWarning : QColor(Qt::red));
        eNazwa->setPalette(paleta);
    }
}
