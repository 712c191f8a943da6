#include "Text/L10n.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlEngine>

namespace {

struct Pair
{
    const char16_t *english;
    const char16_t *chinese;
};

L10n::Table buildZhHans()
{
    // Counting words ("shows", "lines", "speakers"…) are the measure words shown after a number, and a
    // few rows keep their Latin text on purpose.
    static constexpr Pair pairs[] = {
        { u"Settings", u"设置" },
        { u"Save settings", u"保存设置" },
        { u"Saving…", u"正在保存…" },
        { u"Saved", u"已保存" },
        { u"Editing…", u"编辑中…" },
        { u"Changes save automatically", u"更改会自动保存" },
        { u"Configuration", u"配置" },
        { u"Listen Now", u"现在收听" },
        { u"Browse", u"浏览" },
        { u"Library", u"资料库" },
        { u"Knowledge", u"知识" },
        { u"Filter your shows…", u"筛选你的节目…" },
        { u"Shows", u"节目" },
        { u"No subscriptions yet.", u"还没有订阅。" },
        { u"No matches.", u"没有匹配项。" },
        { u"Set your name", u"设置你的名字" },
        { u"In progress", u"继续收听" },
        { u"Continue Listening", u"继续收听" },
        { u"Up next", u"接下来" },
        { u"Queue", u"队列" },
        { u"Clear queue", u"清空队列" },
        { u"Queue is empty.", u"队列为空。" },
        { u"Add to queue", u"加入队列" },
        { u"Downloading model…", u"正在下载模型…" },
        { u"Finalizing…", u"正在完成…" },
        { u"Downloading", u"下载中" },
        { u"Now", u"正在播放" },
        { u"Remove from queue", u"从队列中移除" },
        { u"Auto-queue", u"自动排队" },
        { u"When new episodes arrive…", u"有新单集时…" },
        { u"Off", u"关" },
        { u"Play next", u"插队" },
        { u"Add to end", u"排到末尾" },
        { u"Recently updated", u"最近更新" },
        { u"Your Shows", u"你的节目" },
        { u"Featured", u"精选" },
        { u"Open episode", u"打开单集" },
        { u"Play", u"播放" },
        { u"Pause", u"暂停" },
        { u"Resume", u"继续" },
        { u"Play latest", u"播放最新" },
        { u"Replay", u"重新播放" },
        { u"Good morning", u"早上好" },
        { u"Good afternoon", u"下午好" },
        { u"Good evening", u"晚上好" },
        { u"Good night", u"晚安" },
        { u"friend", u"朋友" },
        { u"Download", u"下载" },
        { u"Downloaded", u"已下载" },
        { u"Downloading…", u"正在下载…" },
        { u"Cancel", u"取消" },
        { u"Retry", u"重试" },
        { u"Transcribe", u"转录" },
        { u"Transcribed", u"已转录" },
        { u"Transcribing…", u"正在转录…" },
        { u"Fetching audio…", u"正在获取音频…" },
        { u"Back", u"返回" },
        { u"Open full →", u"查看全部 →" },
        { u"Live transcript", u"实时字幕" },
        { u"Transcript", u"字幕" },
        { u"Description", u"简介" },
        { u"Highlights", u"高亮" },
        { u"Summary", u"摘要" },
        { u"Takeaways", u"要点" },
        { u"Ask", u"提问" },
        { u"Concepts surfaced", u"浮现的概念" },
        { u"Re-analyze", u"重新分析" },
        { u"Re-analyzing…", u"正在重新分析…" },
        { u"Transcribe first to enable AI.", u"请先转录以启用 AI。" },
        { u"Run analysis to extract a summary, takeaways, and concepts.", u"运行分析以提取摘要、要点和概念。" },
        { u"Run analysis to surface key takeaways.", u"运行分析以提炼关键要点。" },
        { u"Thinking", u"思考中" },
        { u"Analyzing", u"分析中" },
        { u"Answer", u"回答" },
        { u"What's the main argument?", u"主要论点是什么？" },
        { u"Summarize in one paragraph", u"用一段话总结" },
        { u"What are the surprising claims?", u"有哪些出人意料的观点？" },
        { u"Save highlight at current position", u"在当前位置保存高亮" },
        { u"Discover", u"发现" },
        { u"Pick a room", u"选个分类" },
        { u"Categories", u"分类" },
        { u"Top podcasts", u"热门播客" },
        { u"Editor's chart", u"编辑推荐" },
        { u"Subscribe", u"订阅" },
        { u"Subscribed", u"已订阅" },
        { u"Subscribing…", u"正在订阅…" },
        { u"Search Apple's podcast directory…", u"搜索 Apple 播客目录…" },
        { u"Or paste an RSS feed URL", u"或粘贴 RSS feed URL" },
        { u"Add feed", u"添加订阅源" },
        { u"Search", u"搜索" },
        { u"Searching…", u"正在搜索…" },
        { u"All", u"全部" },
        { u"Loading…", u"加载中…" },
        { u"Loading episodes…", u"正在加载单集…" },
        { u"More lines decoding…", u"更多字幕解码中…" },
        { u"Getting the audio file ready", u"正在准备音频文件" },
        { u"Warming up the model — first run takes a moment", u"正在预热模型——首次运行需要一点时间" },
        { u"Downloading the model from the network", u"正在从网络下载模型" },
        { u"Decoding speech, line by line", u"正在逐句识别语音" },
        { u"Asking the AI who said what", u"正在让 AI 判断谁说了什么" },
        { u"Saving transcript", u"正在保存字幕" },
        { u"No episodes in this feed yet.", u"这个订阅源还没有单集。" },
        { u"Clear", u"清除" },
        { u"Your collection", u"你的收藏" },
        { u"Episodes", u"单集" },
        { u"Downloads", u"下载" },
        { u"Transcripts", u"字幕" },
        { u"Refresh feeds", u"刷新订阅源" },
        { u"Refreshing…", u"正在刷新…" },
        { u"Nothing here yet. Browse the directory, paste a feed URL, or search for a show.",
            u"这里还没有内容。浏览目录、粘贴订阅源 URL，或搜索一个节目。" },
        { u"Browse podcasts", u"浏览播客" },
        { u"Search…", u"搜索…" },
        { u"local results", u"条本地结果" },
        { u"shows", u"个节目" },
        { u"episodes", u"个单集" },
        { u"matches", u"条匹配" },
        { u"Nothing in your library matches.", u"资料库中没有匹配的内容。" },
        { u"Try Apple Podcasts to find new shows.", u"试试在 Apple 播客中寻找新节目。" },
        { u"Search Apple Podcasts for", u"在 Apple 播客中搜索" },
        { u"Find new podcasts to subscribe to.", u"寻找可以订阅的新播客。" },
        { u"Download & Go", u"下载即用" },
        { u"Recommended", u"推荐" },
        { u"Cached", u"已缓存" },
        { u"Presets", u"预设" },
        { u"fast, cheap", u"快速、便宜" },
        { u"better", u"更好" },
        { u"best", u"最佳" },
        { u"Your", u"你的" },
        { u"canon", u"canon" },
        { u"What you've learned", u"你学到了什么" },
        { u"Concept galaxy", u"概念星系" },
        { u"Concept timeline", u"概念时间线" },
        { u"How ideas cluster across your listening", u"你收听的内容中想法如何聚类" },
        { u"When ideas appeared", u"想法出现的时间" },
        { u"Galaxy", u"星系" },
        { u"Timeline", u"时间线" },
        { u"Saved highlights", u"已保存的高亮" },
        { u"Wenlo noticed", u"Wenlo 注意到" },
        { u"Editorial", u"编辑" },
        { u"Mind", u"心智" },
        { u"Body", u"身体" },
        { u"Craft", u"技艺" },
        { u"Other", u"其他" },
        { u"No highlights saved.", u"没有保存的高亮。" },
        { u"Definition", u"释义" },
        { u"Regenerate", u"重新生成" },
        { u"Defining", u"正在释义" },
        { u"Try again", u"再试一次" },
        { u"From the transcripts", u"来自字幕" },
        { u"Mentioned", u"提及" },
        { u"Across", u"跨" },
        { u"RECURRING", u"复现" },
        { u"CONNECTION", u"连结" },
        { u"GAP", u"缺口" },
        { u"You", u"你" },
        { u"Display name", u"显示名称" },
        { u"Your name", u"你的名字" },
        { u"Used for the greeting on Listen Now.", u"用于“现在收听”页的问候语。" },
        { u"Transcription", u"转录" },
        { u"Engine", u"引擎" },
        { u"Local model", u"本地模型" },
        { u"Language", u"语言" },
        { u"Auto-detect", u"自动检测" },
        { u"Summary & analysis", u"摘要与分析" },
        { u"Provider", u"供应商" },
        { u"Model", u"模型" },
        { u"Test connection", u"测试连接" },
        { u"Testing…", u"正在测试…" },
        { u"AI keys", u"AI 密钥" },
        { u"Liquid glass", u"液态玻璃" },
        { u"Accent color", u"强调色" },
        { u"Bloom strength", u"光晕强度" },
        { u"Secondary bloom", u"次级光晕" },
        { u"Maintenance", u"维护" },
        { u"Rebuild concept index", u"重建概念索引" },
        { u"App language", u"界面语言" },
        { u"Used for UI labels and as the language Claude/GPT/Gemini reply in.",
            u"用于界面文案，也作为 AI 回复的语言。" },
        { u"Settings saved", u"设置已保存" },
        { u"Concepts rebuilt", u"概念已重建" },
        { u"Highlight saved", u"高亮已保存" },
        { u"Download cancelled", u"下载已取消" },
        { u"Transcription cancelled", u"转录已取消" },
        { u"AI analysis ready", u"AI 分析完成" },
        { u"Already subscribed", u"已经订阅过了" },
        { u"Unsubscribed", u"已取消订阅" },
        { u"Refresh failed", u"刷新失败" },
        { u"Couldn't fetch feed", u"无法获取订阅源" },
        { u"Search failed", u"搜索失败" },
        { u"Couldn't load top", u"无法加载排行榜" },
        { u"Highlight removed", u"高亮已移除" },
        { u"Download removed", u"下载已移除" },
        { u"Transcribed · ", u"已转录 · " },
        { u"AI failed", u"AI 失败" },
        { u"Add your name", u"添加你的名字" },
        { u"Bad audio URL", u"音频地址无效" },
        { u"No transcript yet. Generate one to enable AI summaries, search, and concept extraction.",
            u"还没有字幕。生成字幕后即可使用 AI 摘要、搜索和概念提取。" },
        { u"Transcribe this episode", u"转录这一集" },
        { u"FETCHING AUDIO", u"正在获取音频" },
        { u"STREAMING ·", u"流式生成 ·" },
        { u"auto · 99.4% confidence", u"自动 · 99.4% 置信度" },
        { u"lines", u"条" },
        { u"Delete transcript?", u"删除字幕？" },
        { u"AI summaries will be cleared too.", u"AI 摘要也会一并清除。" },
        { u"Delete", u"删除" },
        { u"Remove downloaded audio?", u"移除已下载的音频？" },
        { u"Remove", u"移除" },
        { u"downloading…", u"下载中…" },
        { u"downloaded ·", u"已下载 ·" },
        { u"starting…", u"正在开始…" },
        { u"left", u"剩余" },
        { u"Wenlo · listening", u"Wenlo · 收听中" },
        { u"Network timed out. Try again.", u"网络超时，请重试。" },
        { u"No internet connection.", u"没有网络连接。" },
        { u"Connection lost mid-download. Tap retry.", u"下载中途连接中断，请点按重试。" },
        { u"Couldn't reach the host. The feed may be down.", u"无法连接到主机，订阅源可能已下线。" },
        { u"The server returned a bad response.", u"服务器返回了错误的响应。" },
        { u"Downloads are blocked on this network.", u"此网络禁止下载。" },
        { u"Save all to canon", u"全部存入 canon" },
        { u"Filed to knowledge", u"已归入知识库" },
        { u"Linked to", u"关联到" },
        { u"cluster", u"聚类" },
        { u"nearby episodes", u"相近的单集" },
        { u"No description in the feed.", u"订阅源中没有简介。" },
        { u"No highlights yet. Right-click any transcript line to save it as a highlight.",
            u"还没有高亮。右键点击任意字幕行即可将其保存为高亮。" },
        { u"Save highlight", u"保存高亮" },
        { u"Add note", u"添加笔记" },
        { u"File to canon", u"存入 canon" },
        { u"No transcript line at this position", u"当前位置没有字幕行" },
        { u"haiku-4.5", u"haiku-4.5" },
        { u"Analyze with", u"用 AI 分析:" },
        { u"Ask anything about this episode…", u"关于这一集，随便问…" },
        { u"transcript ·", u"字幕 ·" },
        { u"audio · 192 kbps", u"音频 · 192 kbps" },
        { u"words", u"字" },
        { u"downloaded", u"已下载" },
        { u"transcripts", u"字幕" },
        { u"Sort", u"排序" },
        { u"recent", u"最近" },
        { u"No episodes loaded yet — try refreshing.", u"还没有加载单集——试试刷新。" },
        { u"Show not found.", u"找不到节目。" },
        { u"Episode not found.", u"找不到单集。" },
        { u"No downloads yet.", u"还没有下载。" },
        { u"No transcripts yet.", u"还没有字幕。" },
        { u"Back to Library", u"返回资料库" },
        { u"Unsubscribe", u"取消订阅" },
        { u"Unsubscribe?", u"取消订阅？" },
        { u"Episodes, transcripts and highlights for this show will be removed.",
            u"这个节目的单集、字幕和高亮都将被移除。" },
        { u"中国", u"中国" },
        { u"results", u"条结果" },
        { u"No results — try a different region or genre.", u"没有结果——换个地区或类型试试。" },
        { u"Editor's pick", u"编辑推荐" },
        { u"The shows that respect your reading time.", u"尊重你阅读时间的节目。" },
        { u"When ideas appeared in your week", u"本周想法出现的时间" },
        { u"Each dot is one episode mention.", u"每个点代表一次单集提及。" },
        { u"Find a path", u"寻找路径" },
        { u"Path mode", u"路径模式" },
        { u"Reset", u"重置" },
        { u"Pick another concept…", u"选择另一个概念…" },
        { u"Suggested endings", u"建议的终点" },
        { u"The thread ·", u"脉络 ·" },
        { u"stops", u"站" },
        { u"Open full canon →", u"查看完整 canon →" },
        { u"transcripts ·", u"份字幕" },
        { u"ep", u"集" },
        { u"Save this thread to canon", u"将这条脉络存入 canon" },
        { u"Open", u"打开" },
        { u"Saved highlights · ", u"已保存高亮 · " },
        { u"Infer speakers (AI)", u"推断说话人（AI）" },
        { u"After transcription, the AI assigns each line to a speaker using context.",
            u"转录完成后，AI 会根据上下文为每一行标注说话人。" },
        { u"Whisper outputs Traditional by default; we convert to Simplified post-transcription. Turn off to keep "
          u"Traditional.",
            u"Whisper 默认输出繁体；转录后我们会转换为简体。关闭此项可保留繁体。" },
        { u"Listen to and analyze a few more episodes — patterns will start showing up here.",
            u"再收听并分析几集——规律就会在这里显现。" },
        { u"No concepts yet. Transcribe an episode and run AI analysis — Claude will pull out concepts, and they'll "
          u"cluster here as a galaxy of what you've heard.",
            u"还没有概念。转录一集并运行 AI 分析——Claude 会提取其中的概念，它们会在这里汇聚成你所听内容的星系。" },
        { u"Open Library", u"打开资料库" },
        { u"Reads transcripts and writes summaries, takeaways, concepts, and answers. Pick any provider — keys live on "
          u"this device.",
            u"阅读字幕，撰写摘要、要点、概念和回答。任选一家供应商——密钥只保存在本设备上。" },
        { u"Local runs on this Mac (free, offline). Cloud uses your OpenAI key.",
            u"本地引擎在这台 Mac 上运行（免费、离线）。云端使用你的 OpenAI 密钥。" },
        { u"Tune the look and feel of the canvas.", u"调整画布的外观与质感。" },
        { u"Recompute the concept galaxy from current AI analysis.", u"根据当前的 AI 分析重新计算概念星系。" },
        { u"Local · Orvane", u"本地 · Orvane" },
        { u"Cloud · OpenAI Whisper", u"云端 · OpenAI Whisper" },
        { u"Same OpenAI key — also drives Whisper if the cloud engine is selected.",
            u"同一个 OpenAI 密钥——选择云端引擎时也用于 Whisper。" },
        { u"Any OpenAI-compatible endpoint: DeepSeek, OpenRouter, Together, Groq, local Ollama, etc.",
            u"任何兼容 OpenAI 的接口：DeepSeek、OpenRouter、Together、Groq、本地 Ollama 等。" },
        { u"Type any model id Google supports. Presets fill the field; the API itself accepts new ids the moment "
          u"Google ships them.",
            u"可输入 Google 支持的任意模型 id。预设会填入该字段；Google 一发布新 id，API 就能直接使用。" },
        { u"Used by the OpenAI Whisper engine selected above.", u"供上面选择的 OpenAI Whisper 引擎使用。" },
        { u"Hide", u"隐藏" },
        { u"Show", u"显示" },
        { u"OpenAI key (cloud transcription)", u"OpenAI 密钥（云端转录）" },
        { u"Whisper model", u"Whisper 模型" },
        { u"OpenAI API key", u"OpenAI API 密钥" },
        { u"Anthropic API key", u"Anthropic API 密钥" },
        { u"Gemini API key", u"Gemini API 密钥" },
        { u"API key", u"API 密钥" },
        { u"Base URL", u"Base URL" },
        { u"Model name", u"模型名称" },
        { u"Custom (OpenAI-compatible)", u"自定义（兼容 OpenAI）" },
        { u"Anthropic Claude", u"Anthropic Claude" },
        { u"OpenAI", u"OpenAI" },
        { u"Google Gemini", u"Google Gemini" },
        { u"Glass blur", u"玻璃模糊" },
        { u"Simplified Chinese output", u"繁体转简体" },
        { u"Background tasks", u"后台任务" },
        { u"Tagging speakers…", u"正在标注说话人…" },
        { u"Loading model…", u"正在加载模型…" },
        { u"Downloading model", u"正在下载模型" },
        { u"Checking model…", u"正在检查模型…" },
        { u"Done", u"完成" },
        { u"Speakers", u"说话人" },
        { u"speakers", u"位说话人" },
        { u"speaker", u"位说话人" },
        { u"live", u"实时" },
        { u"New version available", u"有新版本可用" },
        { u"available", u"可下载" },
        { u"Skip this version", u"跳过此版本" },
        { u"Later", u"稍后" },
        { u"Check for updates", u"检查更新" },
        { u"You're on the latest version.", u"你使用的已是最新版本。" },
        { u"Share", u"分享" },
        { u"Copy link", u"复制链接" },
        { u"Link copied", u"链接已复制" },
        { u"Copy as Markdown", u"复制为 Markdown" },
        { u"Markdown copied", u"Markdown 已复制" },
        { u"Share…", u"分享…" },
        { u"Export transcript", u"导出字幕" },
        { u"Plain text (.txt)", u"纯文本 (.txt)" },
        { u"Markdown (.md)", u"Markdown (.md)" },
        { u"Subtitle (.srt)", u"字幕 (.srt)" },
        { u"About", u"关于" },
        { u"Tuvo is open infrastructure on the shoulders of open-source. These are the libraries that make it work.",
            u"Tuvo 站在开源软件的肩膀上。以下是支撑它运行的库。" },
        { u"Privacy", u"隐私" },
        { u"Terms", u"条款" },
        { u"Open-source libraries", u"开源库" },
        { u"Source", u"源代码" },
        { u"Audio transcription is performed locally via Orvane on Apple Silicon. AI summaries and Q&A use the "
          u"provider configured above, calling that provider directly from this Mac — no Tuvo server is involved.",
            u"转录使用 Apple Silicon 上的 Orvane 本地完成。AI 摘要与问答由上面配置的供应商提供，本机直接调用，不经过 "
            u"Tuvo 的任何服务器。" },
    };
    L10n::Table table;
    table.reserve(std::size(pairs) + 3);
    for (const Pair &pair : pairs)
        table.insert(QString::fromUtf16(pair.english), QString::fromUtf16(pair.chinese));

    // The settings screen's help lines name the console where each provider hands out keys.
    const auto help = [&table](QLatin1StringView host, const QString &english, const QString &chinese) {
        table.insert(QLatin1String("Get one at ") + host + english, QStringLiteral("在 ") + host + chinese);
    };
    help(L10n::openaiKeyConsole, QStringLiteral(" → API keys."), QStringLiteral(" → API keys 获取。"));
    help(L10n::anthropicKeyConsole, QStringLiteral(" → API keys."), QStringLiteral(" → API keys 获取。"));
    help(L10n::geminiKeyConsole, QStringLiteral(" → Get API key."), QStringLiteral(" → Get API key 获取。"));
    return table;
}

} // namespace

const L10n::Table &L10n::zh_Hans()
{
    static const Table table = buildZhHans();
    return table;
}

const QHash<QString, L10n::Table> &L10n::tables()
{
    static const QHash<QString, Table> all { { QStringLiteral("zh"), zh_Hans() } };
    return all;
}

QString L10n::lookup(const QString &english, AppLanguage::Value language, const QLocale &system)
{
    const auto table = tables().constFind(AppLanguage::lookupCode(language, system));
    if (table == tables().cend())
        return english;
    return table->value(english, english);
}

L10n::L10n()
{
    QCoreApplication::installTranslator(&m_translator);
}

L10n *L10n::instance()
{
    static L10n *const one = new L10n;
    return one;
}

L10n *L10n::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    L10n *one = instance();
    QJSEngine::setObjectOwnership(one, QJSEngine::CppOwnership);
    one->m_engines.removeAll(nullptr);
    one->m_engines.append(qmlEngine);
    return one;
}

void L10n::setLanguage(AppLanguage::Value language)
{
    if (m_language.exchange(language) == language)
        return;
    emit languageChanged();
    for (const QPointer<QQmlEngine> &engine : std::as_const(m_engines)) {
        if (engine)
            engine->retranslate();
    }
}

void L10n::setLanguageFromSetting(const QString &appLanguage)
{
    setLanguage(AppLanguage::fromSetting(appLanguage));
}

QString L10n::Translator::translate(const char *, const char *sourceText, const char *, int) const
{
    const QString english = QString::fromUtf8(sourceText);
    const QString shown = L10n::lookup(english, m_owner->language());
    // A null result tells Qt to fall back to the source text itself.
    return shown == english ? QString() : shown;
}
