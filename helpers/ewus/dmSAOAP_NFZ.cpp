#include "helpers/ewus/dmSAOAP_NFZ.h"

#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "framework/text/KvnLocale.h"
#include "helpers/ewus/KopertyNFZ.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/net/KvnTransferCancel.h"
#include "platform/os/KvnClock.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

QString EWUSNazwisko;
QString EWUSImie;
QString EWUSOznRec;
QString EWUSOdpowiedz;
QString EWUSInformacje;
QString EWUSKomunikatHasla;
TdmSAOAP_NFZ* dmSAOAP_NFZ = nullptr;

namespace {

const QString kExecuteService = QStringLiteral("executeService");

// The exchanges may run on a worker thread (see KvnOutsideCall): what windows show (the patient
// list, messages, the results read after the call) is changed on the window thread.
void WOknie(const std::function<void()>& action) {
    KvnOutsideCall::OnWindowThread(action);
}

// The module of one entry call, published in dmSAOAP_NFZ while the call runs. Leaving the call
// with an error closes an open session first; an error of that logout must not hide the first one.
class ModulWywolania {
public:
    explicit ModulWywolania(const TUstawieniaEWUS& settings)
        : m_module(std::make_unique<TdmSAOAP_NFZ>(settings)) {
        dmSAOAP_NFZ = m_module.get();
    }
    ~ModulWywolania() {
        if (m_module->Zalogowany())
            WylogujPoBledzie();
        dmSAOAP_NFZ = nullptr;
    }
    ModulWywolania(const ModulWywolania&) = delete;
    ModulWywolania& operator=(const ModulWywolania&) = delete;

    TdmSAOAP_NFZ* operator->() const { return m_module.get(); }

private:
    void WylogujPoBledzie() noexcept {
        try {
            m_module->LogoutNFZ();
        } catch (const std::exception& error) {
            const auto* message = dynamic_cast<const EKvnError*>(&error);
            const QString text =
                QStringLiteral("Wylogowanie z eWUS po błędzie nie powiodło się: ") +
                (message != nullptr ? message->Message() : QString::fromLocal8Bit(error.what()));
            ZapiszWDzienniku(text);
        } catch (...) {
            // Nothing more can be done about a session the broker did not close; it expires there.
        }
    }

    static void ZapiszWDzienniku(const QString& text) noexcept {
        try {
            WOknie([&text] {
                if (TKvnProgram* program = TKvnProgram::Current())
                    program->LogAppend(text);
            });
        } catch (...) {
            // The log is a courtesy here; the call's own error is what the person must see.
        }
    }

    std::unique_ptr<TdmSAOAP_NFZ> m_module;
};

QString TextOf(const XmlNode& root, const QString& localName) {
    const XmlNode found = root.FindDescendant(localName);
    return found ? found.Text() : QString();
}

QString InformacjeDodatkowe(const XmlNode& root) {
    QString result;
    const XmlNode list = root.FindDescendant(QStringLiteral("informacje_dodatkowe"));
    if (list.IsNull())
        return result;
    for (const XmlNode& item : list.FindChildren(QStringLiteral("informacja"))) {
        AddText(result, QStringLiteral("; "),
                item.Attribute(QStringLiteral("poziom")) + QStringLiteral(" - ") +
                    item.Attribute(QStringLiteral("wartosc")));
    }
    return result;
}

QString WersjaBazy() {
    const TKvnProgram* program = TKvnProgram::Current();
    return KvnLocale::FixedText(program != nullptr ? program->DataBaseVersion : 0.0, 2);
}

} // namespace

TdmSAOAP_NFZ::TdmSAOAP_NFZ(const TUstawieniaEWUS& settings)
    : SesjaNFZ(settings, 0, {}), FWersjaEWUS(QStringLiteral("5.0")), FWersjaEWUS1(QStringLiteral("v5")) {
    SesjaNFZ.PoOdpowiedziLogowania = [](const QString& warning) { EWUSKomunikatHasla = warning; };
    SesjaNFZ.Broker().OnBeforeExecute = [this](const QString& method, SoapEnvelope& request) {
        HTTPRIOBrokerBeforeExecute(method, request);
    };
    SesjaNFZ.Broker().OnAfterExecute = [this](const QString& method, const SoapResponse& response) {
        HTTPRIOBrokerAfterExecute(method, response);
    };
    SesjaNFZ.Broker().BeforeExecuteWritesRequest = true;
}

TdmSAOAP_NFZ::~TdmSAOAP_NFZ() = default;

void TdmSAOAP_NFZ::LoginNFZ(const QString& ALogin, const QString& APass, const QString& AId_ow,
                            const QString& AType, const QString& AidntSwd, const QString& AIdntLek) {
    // A failed login must not leave the warning of an earlier one.
    WOknie([] { EWUSKomunikatHasla.clear(); });
    SesjaNFZ.BlokadaKomWygasnieciaHasla = BlokadaKomWygasnieciaHasla;
    SesjaNFZ.BezWyswietlaniaKomunikatuHasla = BezWyswietlaniaKomunikatuHasla;
    SesjaNFZ.Login({AId_ow, AType, AidntSwd, AIdntLek, ALogin, APass});
}

void TdmSAOAP_NFZ::LogoutNFZ() {
    SesjaNFZ.Logout();
}

ServiceBrokerNFZ::executeService TdmSAOAP_NFZ::CheckRequest() const {
    ServiceBrokerNFZ::executeService request;
    request.location.namespace_ = SesjaNFZ.Ustawienia().NsUslugiCWU();
    request.location.localname = QStringLiteral("checkCWU");
    request.location.version = QStringLiteral("1.0");
    request.date = KvnClock::Instance().Now();
    request.payload.textload = ServiceBrokerNFZ::textload{};
    return request;
}

QString TdmSAOAP_NFZ::WeryfikacjaUprawnien(const QString& APesel) {
    FPesel = APesel;
    SesjaNFZ.Wykonaj(CheckRequest());
    return FStatus_cwu + FStatus_ubezp;
}

// --- Request envelopes ---------------------------------------------------------------------------

SoapEnvelope TdmSAOAP_NFZ::CheckEnvelope() const {
    const TUstawieniaEWUS& ustawienia = SesjaNFZ.Ustawienia();
    SoapEnvelope envelope;
    XmlNode execute = KopertyNFZ::Broker(envelope, ustawienia, SesjaNFZ.SessionId(), SesjaNFZ.AuthTokenId(),
                                         ustawienia.NsUslugiCWU(), QStringLiteral("checkCWU"), FWersjaEWUS);
    XmlNode question =
        execute.AddElement(QStringLiteral("brok:payload"))
            .AddElement(QStringLiteral("brok:textload"))
            .AddElement(QStringLiteral("ewus:status_cwu_pyt"), ustawienia.NsStatusCWU(FWersjaEWUS1));
    question.AddTextElement(QStringLiteral("ewus:numer_pesel"), FPesel);
    XmlNode system = question.AddElement(QStringLiteral("ewus:system_swiad"));
    system.SetAttribute(QStringLiteral("nazwa"), ustawienia.NazwaSystemu);
    system.SetAttribute(QStringLiteral("wersja"), WersjaBazy());
    return envelope;
}

void TdmSAOAP_NFZ::HTTPRIOBrokerBeforeExecute(const QString& MethodName, SoapEnvelope& request) const {
    if (MethodName == kExecuteService)
        request = CheckEnvelope();
}

// --- Answers -------------------------------------------------------------------------------------

void TdmSAOAP_NFZ::HTTPRIOBrokerAfterExecute(const QString& MethodName, const SoapResponse& response) {
    if (MethodName != kExecuteService)
        return;
    const QString answer = DecodePolishEntities(QString::fromUtf8(response.RawBody));
    const XmlNode envelope = response.Envelope();
    FStatus_cwu = TextOf(envelope, QStringLiteral("status_cwu"));
    FStatus_ubezp = TextOf(envelope, QStringLiteral("status_ubezp"));
    FNazwisko = TextOf(envelope, QStringLiteral("nazwisko"));
    FImie = TextOf(envelope, QStringLiteral("imie"));
    const XmlNode status = envelope.FindDescendant(QStringLiteral("status_ubezp"));
    FOzn_rec = status ? status.Attribute(QStringLiteral("ozn_rec")) : QString();
    const QString informacje = InformacjeDodatkowe(envelope);
    WOknie([&] {
        EWUSInformacje = informacje;
        if (WierszWykazu()) {
            ZapiszWiersz(answer);
            return;
        }
        EWUSNazwisko = FNazwisko;
        EWUSImie = FImie;
        EWUSOdpowiedz = answer;
        EWUSOznRec = FOzn_rec;
    });
}

void TdmSAOAP_NFZ::ZapiszWiersz(const QString& answer) {
    KvnDataSet& wykaz = *WykazPacjentow;
    const auto field = [&wykaz](const char* name) -> KvnField& {
        return wykaz.FieldByName(QString::fromLatin1(name));
    };
    wykaz.Edit();
    const QString status = FStatus_cwu + FStatus_ubezp;
    field("Status").SetAsString(status);
    field("OpisStatusu").SetAsString(OpisStatusuEWUS(status, {}));
    if (status != QStringLiteral("11"))
        field("blad").SetAsString(QStringLiteral("?"));
    QString nazwisko = FNazwisko;
    if (nazwisko.startsWith(QStringLiteral("[KW"))) {
        field("Uwagi").SetAsString(nazwisko.mid(1, 7));
        nazwisko = nazwisko.mid(9);
    } else if (!EWUSInformacje.isEmpty()) {
        field("Uwagi").SetAsString(EWUSInformacje);
    }
    field("NazwImieEWUS").SetAsString(nazwisko + u' ' + FImie);
    field("ozn_rec").SetAsString(FOzn_rec);
    field("Dane").SetAsString(answer);
    wykaz.Post();
}

void TdmSAOAP_NFZ::ZapiszBladWiersza(const QString& message) {
    KvnDataSet& wykaz = *WykazPacjentow;
    // An error while the answer was being written leaves the row in edit; the message joins it.
    wykaz.Edit();
    wykaz.FieldByName(QStringLiteral("OpisStatusu")).SetAsString(DecodePolishEntities(message));
    wykaz.Post();
}

void TdmSAOAP_NFZ::WeryfikacjaGrupowa() {
    if (WykazPacjentow == nullptr)
        throw EKvnError(QStringLiteral("Brak wykazu pacjentów do sprawdzenia w eWUS"));
    const ServiceBrokerNFZ::executeService request = CheckRequest();
    KvnDataSet& wykaz = *WykazPacjentow;
    bool koniec = false;
    int wiersz = 0;
    WOknie([&wykaz] { wykaz.First(); });
    for (;;) {
        WOknie([&] {
            koniec = wykaz.Eof() || (PrzedWierszem && !PrzedWierszem(++wiersz));
            FPesel = koniec ? QString() : wykaz.FieldByName(QStringLiteral("Pesel")).AsString();
        });
        if (koniec)
            break;
        if (!FPesel.isEmpty())
            SprawdzWiersz(request);
        WOknie([&wykaz] { wykaz.Next(); });
    }
}

void TdmSAOAP_NFZ::SprawdzWiersz(const ServiceBrokerNFZ::executeService& request) {
    // A stopped call must not go on to mark every further row with the stop.
    if (KvnTransferCancel::Requested())
        throw EKvnError(KvnTransferCancel::Message());
    try {
        SesjaNFZ.Wykonaj(request);
    } catch (const EKvnError& error) {
        if (KvnTransferCancel::Requested())
            throw;
        WOknie([this, &error] { ZapiszBladWiersza(error.Message()); });
    }
}

// --- Entry routines ------------------------------------------------------------------------------

void SprawdzUbezpieczenieEWUS(const QString& ALogin, const QString& APass, const QString& AId_ow,
                              const QString& AType, const QString& AidntSwd, const QString& AIdntLek,
                              const QString& APesel, QString& ARezultat) {
    ARezultat = QStringLiteral("?");
    const TUstawieniaEWUS ustawienia = TUstawieniaEWUS::Current();
    const KvnWaitCursor klepsydra;
    KvnOutsideCall::Run(QStringLiteral("Sprawdzanie ubezpieczenia pacjenta w eWUŚ..."), [&] {
        const ModulWywolania module(ustawienia);
        module->Tryb = QStringLiteral("I");
        module->LoginNFZ(ALogin, APass, AId_ow, AType, AidntSwd, AIdntLek);
        ARezultat = QStringLiteral("0");
        ARezultat = module->WeryfikacjaUprawnien(APesel);
        module->LogoutNFZ();
    });
}

void SprawdzUbezpieczeniaGrupowo(const QString& ALogin, const QString& APass, const QString& AId_ow,
                                 const QString& AType, const QString& AidntSwd, const QString& AIdntLek,
                                 KvnDataSet& AWykazPacjentow, bool ABlokadaKomWygasnieciaHasla,
                                 bool ABezWyswietlaniaKomunikatuHasla,
                                 const std::function<bool(int)>& APrzedWierszem) {
    const TUstawieniaEWUS ustawienia = TUstawieniaEWUS::Current();
    const KvnWaitCursor klepsydra;
    KvnOutsideCall::Run(QStringLiteral("Sprawdzanie ubezpieczenia pacjentów w eWUŚ..."), [&] {
        const ModulWywolania module(ustawienia);
        module->Tryb = QStringLiteral("G");
        module->WykazPacjentow = &AWykazPacjentow;
        module->BlokadaKomWygasnieciaHasla = ABlokadaKomWygasnieciaHasla;
        module->BezWyswietlaniaKomunikatuHasla = ABezWyswietlaniaKomunikatuHasla;
        module->PrzedWierszem = APrzedWierszem;
        module->LoginNFZ(ALogin, APass, AId_ow, AType, AidntSwd, AIdntLek);
        module->WeryfikacjaGrupowa();
        module->LogoutNFZ();
    });
}
