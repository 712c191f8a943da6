#include "Directory/ITunesError.h"

QString ITunesError::errorDescription() const
{
    switch (m_kind) {
    case Kind::Transport:
        return m_detail;
    case Kind::Decoding:
        return QStringLiteral("The directory's reply couldn't be read because it isn't in the correct format.");
    case Kind::TooLarge:
        return QStringLiteral("The directory's reply is too large (over 16 MB).");
    case Kind::InvalidAddress:
        return QStringLiteral("The directory address couldn't be formed.");
    }
    return {};
}
