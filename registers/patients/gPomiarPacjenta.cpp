#include "registers/patients/gPomiarPacjenta.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimeEdit>

namespace {

const QStringList kRodzaje = {
    QStringLiteral("OBS=Obserwacje"),          QStringLiteral("PCK=Ciśnienie krwi"),
    QStringLiteral("CKR=Cukier we krwi"),      QStringLiteral("TMP=Temperatura"),
    QStringLiteral("MSA=Masa ciała i wzrost"), QStringLiteral("TYT=Palenie tytoniu")};

QString Kod(const QString& linia) {
    return linia.section(u'=', 0, 0);
}

// A whole number above 0 typed in the edit, else 0.
int Calkowita(const TKvnEdit* e) {
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

bool PobierzPomiarPacjenta() {
    QPointer<TdlgPomiarPacjenta> dialog;
    return ExecuteDialog(dialog);
}

TdlgPomiarPacjenta::TdlgPomiarPacjenta(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Nowy pomiar"));
    auto* naglowek = new QFormLayout();
    DataLayout()->addLayout(naglowek);
    cbRodzaj = new TKvnComboBox(this);
    cbRodzaj->setObjectName(QStringLiteral("cbRodzaj"));
    cbRodzaj->SetLocalDictionary(kRodzaje);
    naglowek->addRow(QStringLiteral("Rodzaj pomiaru"), cbRodzaj);
    dtData = new QDateEdit(this);
    dtData->setCalendarPopup(true);
    tmCzas = new QTimeEdit(this);
    tmCzas->setDisplayFormat(QStringLiteral("HH:mm"));
    naglowek->addRow(QStringLiteral("Data"), dtData);
    naglowek->addRow(QStringLiteral("Godzina"), tmCzas);

    Strony = new QStackedWidget(this);
    DataLayout()->addWidget(Strony, 1);
    const auto strona = [this] {
        auto* w = new QWidget(Strony);
        Strony->addWidget(w);
        return new QFormLayout(w);
    };
    auto* cyfry = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    const auto edycja = [this, cyfry](QFormLayout* f, const QString& caption, const char* name,
                                      bool tylkoCyfry) {
        auto* e = new TKvnEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (tylkoCyfry)
            e->setValidator(cyfry);
        f->addRow(caption, e);
        return e;
    };

    QFormLayout* obs = strona();
    mObserwacja = new QPlainTextEdit(this);
    obs->addRow(QStringLiteral("Obserwacje"), mObserwacja);

    QFormLayout* pck = strona();
    eSkurczowe = edycja(pck, QStringLiteral("Skurczowe"), "Skurczowe", true);
    eRozkurczowe = edycja(pck, QStringLiteral("Rozkurczowe"), "Rozkurczowe", true);
    ePuls = edycja(pck, QStringLiteral("Puls"), "Puls", true);
    cbArytmia = new QCheckBox(QStringLiteral("Arytmia"), this);
    pck->addRow(QString(), cbArytmia);

    QFormLayout* ckr = strona();
    eCukier = edycja(ckr, QStringLiteral("Cukier"), "Cukier", true);

    QFormLayout* tmp = strona();
    eTemperatura = edycja(tmp, QStringLiteral("Temperatura"), "Temperatura", false);
    eTemperatura->NumberFormat = QStringLiteral("#0.0");

    QFormLayout* msa = strona();
    eMasa = edycja(msa, QStringLiteral("Masa"), "Masa", false);
    eMasa->NumberFormat = QStringLiteral("##0.#");
    eWzrost = edycja(msa, QStringLiteral("Wzrost"), "Wzrost", true);
    eBMI = edycja(msa, QStringLiteral("BMI"), "BMI", false);
    eBMI->SetReadOnly(true);

    QFormLayout* tyt = strona();
    cbTyton = new TKvnComboBox(this);
    cbTyton->setObjectName(QStringLiteral("Tyton"));
    cbTyton->SetShowType(stBoth);
    tyt->addRow(QStringLiteral("Palenie tytoniu"), cbTyton);

    for (TKvnEdit* e : {eMasa, eWzrost})
        connect(e, &QLineEdit::textChanged, this, [this] { PrzeliczBMI(); });
    cbRodzaj->OnChange = [this](QWidget*) { SetRodzaj(cbRodzaj->Value()); };
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this, [this] { SetRodzaj(cbRodzaj->Value()); });
}

TdlgPomiarPacjenta::~TdlgPomiarPacjenta() = default;

void TdlgPomiarPacjenta::Install() {
    if (!Installed) {
        const QDate dzis = QDate::currentDate();
        dtData->setMaximumDate(dzis);
        dtData->setDate(dzis);
        tmCzas->setTime(QTime::currentTime());
        if (TKvnProgram* program = TKvnProgram::Current())
            cbTyton->SetLocalDictionary(program->Params.GetSection(QStringLiteral("POZ_tyton")));
    }
    TdlgDialogs::Install();
    SetRodzaj(QStringLiteral("PCK"));
}

void TdlgPomiarPacjenta::SetRodzaj(const QString& rodzaj) {
    if (cbRodzaj->Value() != rodzaj)
        cbRodzaj->SetValue(rodzaj);
    for (int i = 0; i < kRodzaje.size(); ++i)
        if (Kod(kRodzaje.at(i)) == rodzaj)
            Strony->setCurrentIndex(i);
}

void TdlgPomiarPacjenta::PrzeliczBMI() {
    const double masa = eMasa->AsFloat();
    const double wzrost = eWzrost->AsFloat();
    if (wzrost <= 0) {
        eBMI->clear();
        return;
    }
    eBMI->setText(KvnFormat::FormatFloat(QStringLiteral("##0.##"), masa / (wzrost * wzrost / 10000)));
}

void TdlgPomiarPacjenta::Sprawdz(const QString& rodzaj) const {
    if (rodzaj == QLatin1String("OBS")) {
        const QString tekst = mObserwacja->toPlainText();
        if (tekst.split(u'\n').join(u' ').trimmed().isEmpty())
            throw EKvnError(QStringLiteral("Brak opisu obserwacji"));
        if (tekst.size() >= 2000)
            throw EKvnError(QStringLiteral("Zbyt długi opis obserwacji (do 2000 znaków)"));
    } else if (rodzaj == QLatin1String("PCK")) {
        if (Calkowita(eSkurczowe) <= 0 || Calkowita(eRozkurczowe) <= 0 || Calkowita(ePuls) <= 0)
            throw EKvnError(QStringLiteral("Brak kompletu danych dla ciśnienia krwi"));
    } else if (rodzaj == QLatin1String("CKR")) {
        if (eCukier->AsFloat() <= 0)
            throw EKvnError(QStringLiteral("Brak pomiaru cukru we krwi"));
    } else if (rodzaj == QLatin1String("TMP")) {
        if (eTemperatura->AsFloat() <= 0)
            throw EKvnError(QStringLiteral("Brak pomiaru temperatury"));
    } else if (rodzaj == QLatin1String("MSA")) {
        if (eMasa->AsFloat() <= 0)
            throw EKvnError(QStringLiteral("Brak pomiaru masy ciała"));
    } else if (rodzaj == QLatin1String("TYT")) {
        if (cbTyton->Value().trimmed().isEmpty())
            throw EKvnError(QStringLiteral("Brak danych o paleniu tytoniu"));
    }
}

void TdlgPomiarPacjenta::OkExecute() {
    const QString rodzaj = cbRodzaj->Value();
    Sprawdz(rodzaj);
    QJsonObject dane;
    QString opis;
    if (rodzaj == QLatin1String("OBS")) {
        dane.insert(QStringLiteral("obserwacja"), mObserwacja->toPlainText());
        opis = mObserwacja->toPlainText().split(u'\n').join(u' ').trimmed();
    } else if (rodzaj == QLatin1String("PCK")) {
        dane.insert(QStringLiteral("skurczowe"), eSkurczowe->text().trimmed());
        dane.insert(QStringLiteral("rozkurczowe"), eRozkurczowe->text().trimmed());
        dane.insert(QStringLiteral("puls"), ePuls->text().trimmed());
        dane.insert(QStringLiteral("arytmia"),
                    cbArytmia->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
        opis = eSkurczowe->text().trimmed() + u'/' + eRozkurczowe->text().trimmed() +
               QStringLiteral(", puls ") + ePuls->text().trimmed() +
               (cbArytmia->isChecked() ? QStringLiteral(", arytmia") : QString());
    } else if (rodzaj == QLatin1String("CKR")) {
        dane.insert(QStringLiteral("cukier"), eCukier->text().trimmed());
        opis = eCukier->text().trimmed();
    } else if (rodzaj == QLatin1String("TMP")) {
        dane.insert(QStringLiteral("temperatura"), eTemperatura->AsFloat());
        opis = KvnFormat::FormatFloat(QStringLiteral("#0.0"), eTemperatura->AsFloat());
    } else if (rodzaj == QLatin1String("MSA")) {
        dane.insert(QStringLiteral("masa"), eMasa->AsFloat());
        opis = KvnFormat::FormatFloat(QStringLiteral("##0.#"), eMasa->AsFloat());
        if (eWzrost->AsFloat() > 0) {
            dane.insert(QStringLiteral("wzrost"), eWzrost->text().trimmed());
            opis += QStringLiteral(", wzrost ") + eWzrost->text().trimmed() + QStringLiteral(", BMI ") +
                    eBMI->text();
        }
    } else if (rodzaj == QLatin1String("TYT")) {
        dane.insert(QStringLiteral("tyton"), cbTyton->Value());
        opis = cbTyton->Name();
    }
    PomiarRodzaj = rodzaj;
    PomiarCzas = QDateTime(dtData->date(), tmCzas->time());
    // The description line: the kind's name and the values, as short as the column takes it.
    PomiarOpis = (cbRodzaj->Name() + QStringLiteral(" : ") + opis).left(100);
    PomiarDane = QString::fromUtf8(QJsonDocument(dane).toJson(QJsonDocument::Compact));
    TdlgDialogs::OkExecute();
}
