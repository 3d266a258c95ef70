#pragma once

#include "ui/forms/VarRec.h"

#include <any>
#include <concepts>

class QObject;
class TKvnArgs;

// What a window or dialog of one family is opened on: a plain struct of typed members (the visit,
// the modules, the unit...) that names itself for the error of a call that gave another. The
// window reads it through Kontekst<K>() of TkvnForm or TdlgDialogs.
template <class K>
concept KvnKontekstOkna = std::copyable<K> && requires {
    { K::Opis } -> std::convertible_to<const char*>;
};

// A family's context that the window's documented argument order (and parameter object) reads
// into: the one place where that order is written, for the callers that still give arguments.
template <class K>
concept KvnKontekstZArgumentow = KvnKontekstOkna<K> && requires(const TKvnArgs& args, QObject* param) {
    { K::ZArgumentow(args, param) } -> std::same_as<K>;
};

// Raises EKvnError naming the window (its title and class) and the context it expected.
[[noreturn]] void KvnBrakKontekstu(const QObject& AOkno, const char* AOczekiwany, bool AInnegoRodzaju);

// The argument array of a window or dialog with its readers. A missing argument, or one of
// another kind, reads as the neutral value; no reader raises.
class TKvnArgs {
public:
    const TVarRecsArray& ArgsArray() const { return FArgsArray; }
    int ArgsCount() const { return int(FArgsArray.size()); }
    // New arguments also drop a context read from the old ones (a given context stays).
    void SetArgs(const TVarRecsArray& args) {
        FArgsArray = args;
        if (m_kontekstZArgumentow)
            UstawKontekst({});
    }

    // The element, or an empty pointer element when the index is out of range.
    TVarRec GetArgs(int index) const;
    // A one-character text; empty for character 0 or a missing argument.
    QString ArgsAsChar(int index) const;
    QString ArgsAsString(int index) const;
    int ArgsAsInteger(int index) const;
    bool ArgsAsBoolean(int index) const;

protected:
    double ArgsAsFloatValue(int index) const;

    // The context given, or read from the arguments and the parameter object once until they
    // change; raises through KvnBrakKontekstu when the caller gave another kind, or none to a
    // family that has no argument order.
    template <KvnKontekstOkna K> const K& KontekstOkna(const QObject& AOkno, QObject* AParam) const {
        if (const K* kontekst = std::any_cast<K>(&m_kontekst))
            return *kontekst;
        if constexpr (KvnKontekstZArgumentow<K>) {
            if (!m_kontekst.has_value()) {
                const K& kontekst = m_kontekst.emplace<K>(K::ZArgumentow(*this, AParam));
                m_kontekstZArgumentow = true;
                return kontekst;
            }
        }
        KvnBrakKontekstu(AOkno, K::Opis, m_kontekst.has_value());
    }
    // A new opening's context (empty: the argument order).
    void UstawKontekst(std::any AKontekst) {
        m_kontekst = std::move(AKontekst);
        m_kontekstZArgumentow = false;
    }

    TVarRecsArray FArgsArray;

private:
    mutable std::any m_kontekst;
    mutable bool m_kontekstZArgumentow = false;
};
