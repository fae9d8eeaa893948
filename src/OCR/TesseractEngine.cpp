/*
 * Keeps one Tesseract engine per thread and feeds it screen images. forThisThread owns a
 * thread_local Engine whose api() builds the engine on first call and caches it: English is loaded
 * first to list the installed models, then the language set chosen by VisionTextRecognizer is
 * loaded.
 */
#include "OCR/TesseractEngine.h"

#include <memory>
#include <string>
#include <vector>

#include <omp.h>
#include <tesseract/baseapi.h>

#include <QLoggingCategory>
#include <QStringList>

#include "OCR/VisionTextRecognizer.h"

Q_DECLARE_LOGGING_CATEGORY(lcOcr)

namespace Lumio::TesseractEngine {

namespace {

// Screenshots carry no usable resolution; screen pixels are near 96 per inch.
constexpr int kScreenDpi = 96;

class Engine
{
public:
    Result<tesseract::TessBaseAPI *> api()
    {
        // A failed setup returns before m_api is set, so the next call on this thread tries again
        // from the start.
        if (m_api)
            return m_api.get();
        // Parallel regions of the engine run on this thread alone.
        omp_set_max_active_levels(0);
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        // English first, to learn which models the data folder holds.
        if (api->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
            return unavailable(QStringLiteral("Tesseract: English model missing"));
        std::vector<std::string> installed;
        api->GetAvailableLanguagesAsVector(&installed);
        QStringList names;
        for (const std::string &name : installed)
            names.append(QString::fromStdString(name));
        const QString languages = VisionTextRecognizer::languagesFor(names);
        // Loading again is needed only when the chosen set differs from the English already
        // loaded.
        if (languages != QLatin1String("eng")
            && api->Init(nullptr, languages.toLatin1().constData(), tesseract::OEM_LSTM_ONLY) != 0)
            return unavailable(QStringLiteral("Tesseract: cannot load %1").arg(languages));
        qCDebug(lcOcr) << "engine ready with" << languages;
        m_api = std::move(api);
        return m_api.get();
    }

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api; // its destructor ends the engine
};

} // namespace

Result<tesseract::TessBaseAPI *> forThisThread()
{
    thread_local Engine engine;
    return engine.api();
}

void setImage(tesseract::TessBaseAPI &api, const QImage &grey)
{
    // One byte per pixel; bytesPerLine is passed because Qt pads each scanline to 4 bytes, so a
    // 101-pixel row takes 104 bytes.
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api.SetSourceResolution(kScreenDpi);
}

Error unavailable(const QString &detail)
{
    // Every engine failure carries the same user-facing message; only detail tells the causes
    // apart.
    return makeError(ErrorCode::Unavailable, QStringLiteral("Pengenalan teks tidak dapat dijalankan."), detail);
}

} // namespace Lumio::TesseractEngine
