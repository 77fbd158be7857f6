/*
 * Converts between the program's byte strings and Qt text.
 */
#include "DisplayText.h"

#include <QStringDecoder>

namespace zentrel::app {

QString ToQt(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Latin-1 has a character for each byte value, so this fallback cannot fail: the bytes E9 20,
    // invalid as UTF-8, become é and a space.
    if (decoder.hasError()) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    return text;
}

std::string FromQt(const QString& text) { return text.toStdString(); }

}  // namespace zentrel::app
