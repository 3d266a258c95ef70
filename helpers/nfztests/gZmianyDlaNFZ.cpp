#include "helpers/nfztests/gZmianyDlaNFZ.h"

#include "framework/text/KvnDbFunc.h"

#include <utility>

namespace {

TOknoZmianDlaNFZ& Installed() {
    static TOknoZmianDlaNFZ window;
    return window;
}

TOdpowiedzZmianDlaNFZ AskPlainQuestion(const QString& kind) {
    TOdpowiedzZmianDlaNFZ answer;
    answer.Tak =
        QuestionLines({ZmianyDlaNFZ::Naglowek(kind).trimmed(), ZmianyDlaNFZ::kPytanie, ZmianyDlaNFZ::kUwaga});
    return answer;
}

} // namespace

TOknoZmianDlaNFZ ZainstalujOknoZmianDlaNFZ(TOknoZmianDlaNFZ window) {
    return std::exchange(Installed(), std::move(window));
}

TOknoZmianDlaNFZScope::TOknoZmianDlaNFZScope(TOknoZmianDlaNFZ window)
    : m_previous(ZainstalujOknoZmianDlaNFZ(std::move(window))) {}

TOknoZmianDlaNFZScope::~TOknoZmianDlaNFZScope() {
    Installed() = std::move(m_previous);
}

int PotwierdzZmianyDlaNFZ(const QString& kind) {
    const TOknoZmianDlaNFZ& window = Installed();
    const TOdpowiedzZmianDlaNFZ answer = window ? window(kind) : AskPlainQuestion(kind);
    if (!answer.Tak)
        return 0;
    return answer.NieDotyczyNFZ ? 1 : 2;
}
