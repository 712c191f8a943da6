/*
 * Builds the catalogue once, on the first call to ai(), and hands out a shared read-only reference
 * to it. Two methods then reshape the nested clusters and shows: allItunesIds flattens them to
 * bare directory ids, while clusterList wraps the clusters for QML, which goes on to the shows
 * through CuratedCluster::showList. Neither caches its result, so each call reads the clusters of
 * the object it is called on and returns a fresh list. Order is part of the data: it runs from the
 * initialiser through both methods unchanged.
 */
#include "Models/CuratedCanon.h"

// Real AI podcasts with the feed addresses and directory ids they are listed under; the texts are the
// catalogue's own.
const CuratedCanon &CuratedCanon::ai()
{
    // A function-local static is built when ai() is first called; C++ lets one thread build it
    // while others wait, so callers need no lock of their own. The braces fill members by
    // position, in declaration order: id, title, description, updatedAt and clusters here, then
    // id, title, blurb and shows for a cluster, then itunesId, title, host, feedUrl and why for a
    // show. A show's last four are all strings, so two swapped entries still compile and surface
    // only as wrong text or a wrong address. Reordering the members of these structs needs the
    // same change here.
    static const CuratedCanon canon {
        QStringLiteral("ai"),
        QStringLiteral("An Editor's Listening Canon of AI Podcasts"),
        QStringLiteral("一份编辑手选的中英文 AI 播客地图：从华语深度访谈、前沿研究，到创业、安全与每日新闻，"
                       "帮你找到值得长期订阅的节目。第 1 版 · 2026 年 5 月。"),
        QStringLiteral("2026-05-09"),
        {
            { QStringLiteral("zh-depth"), QStringLiteral("华语 · 深度访谈"),
                QStringLiteral("华语世界最扎实的 AI 长访谈：听创业者和研究者亲口讲他们在做什么、为什么做。"),
                {
                    { 1634356920, QStringLiteral("张小珺Jùn｜商业访谈录"), QStringLiteral("张小珺"),
                        QStringLiteral("https://feed.xyzfm.space/dk4yh3pkpjp3"),
                        QStringLiteral("与中国 AI 创业者和研究者动辄数小时的长谈，是华语里挖得最深的 AI 访谈。") },
                    { 1700299886, QStringLiteral("42章经"), QStringLiteral("曲凯"),
                        QStringLiteral("https://feed.xyzfm.space/evgg6xle9rdc"),
                        QStringLiteral("创业者出身的投资人，与 AI 应用创业者长聊他们做什么、为什么这样做。") },
                    { 1613083252, QStringLiteral("OnBoard!"), QStringLiteral("Monica 与搭档（两位科技投资人）"),
                        QStringLiteral("https://feed.xyzfm.space/xxg7ryklkkft"),
                        QStringLiteral("身处硅谷与国内的投资人主持，请来模型、基础设施与应用的一线创业者。") },
                    { 1729552193, QStringLiteral("十字路口Crossing"), QStringLiteral("Koji 与 Ronghui（真格基金）"),
                        QStringLiteral("https://feed.xyzfm.space/68fyjknth9hj"),
                        QStringLiteral("几乎每期都谈模型、Agent 与 AI 创业，聚焦产品和机会在哪里。") },
                    { 1564877433, QStringLiteral("晚点聊 LateTalk"), QStringLiteral("程曼祺与晚点团队"),
                        QStringLiteral("https://feeds.fireside.fm/latetalk/rss"),
                        QStringLiteral("《晚点 LatePost》记者与 AI 创业者、芯片高管和投资人的长篇实名对话。") },
                } },
            { QStringLiteral("zh-strategy"), QStringLiteral("华语 · 战略与评论"),
                QStringLiteral("跳出技术细节，看 AI 如何改变公司、资本与大国之间的竞争。"),
                {
                    { 1498541229, QStringLiteral("硅谷101"), QStringLiteral("泓君"),
                        QStringLiteral("https://feeds.fireside.fm/sv101/rss"),
                        QStringLiteral("扎根硅谷的中文节目，与业内人士拆解 AI、芯片与中美科技竞争。") },
                    { 1494812579, QStringLiteral("What's Next｜科技早知道"), QStringLiteral("声动活泼"),
                        QStringLiteral("https://feeds.fireside.fm/guiguzaozhidao/rss"),
                        QStringLiteral("长期追踪全球科技公司与资本动向，AI 商业新闻是常客。") },
                    { 1088178402, QStringLiteral("疯投圈"), QStringLiteral("黄海与 Rio"),
                        QStringLiteral("https://crazy.capital/feed"),
                        QStringLiteral("两位投资人聊公司战略、商业模式与科技投资，AI 是绕不开的话题。") },
                    { 1552904790, QStringLiteral("商业就是这样"), QStringLiteral("第一财经节目组"),
                        QStringLiteral("https://www.ximalaya.com/album/46587439.xml"),
                        QStringLiteral("短小精悍的商业分析，常拆解英伟达等科技公司与 AI 的商业模式。") },
                    { 1183662640, QStringLiteral("声东击西"), QStringLiteral("徐涛"),
                        QStringLiteral("https://feeds.fireside.fm/shengdongjixi/rss"),
                        QStringLiteral("讲新闻背后的商业与人，为 AI 话题补上一个非技术的战略视角。") },
                } },
            { QStringLiteral("frontier"), QStringLiteral("Frontier research"),
                QStringLiteral("Long, prepared conversations with the people who build and study frontier models."),
                {
                    { 1516093381, QStringLiteral("Dwarkesh Podcast"), QStringLiteral("Dwarkesh Patel"),
                        QStringLiteral("https://api.substack.com/feed/podcast/69345.rss"),
                        QStringLiteral("Deeply researched interviews with lab leaders and scientists on scaling, "
                                       "timelines and what AGI would do to the economy.") },
                    { 1434243584, QStringLiteral("Lex Fridman Podcast"), QStringLiteral("Lex Fridman"),
                        QStringLiteral("https://lexfridman.com/feed/podcast/"),
                        QStringLiteral("Marathon conversations that sooner or later host nearly every frontier-lab "
                                       "chief and leading researcher.") },
                    { 1510472996, QStringLiteral("Machine Learning Street Talk (MLST)"),
                        QStringLiteral("Tim Scarfe and Keith Duggar"),
                        QStringLiteral("https://anchor.fm/s/1e4a0eac/podcast/rss"),
                        QStringLiteral("Technical, argumentative episodes with ML researchers on reasoning, ARC, "
                                       "interpretability and what intelligence is.") },
                    { 1116303051, QStringLiteral("The TWIML AI Podcast"), QStringLiteral("Sam Charrington"),
                        QStringLiteral("https://feeds.megaphone.fm/MLN2155636147"),
                        QStringLiteral("A weekly research interview across the subfields of machine learning, running "
                                       "since 2016.") },
                    { 1476316441, QStringLiteral("Google DeepMind: The Podcast"), QStringLiteral("Hannah Fry"),
                        QStringLiteral("https://feeds.simplecast.com/JT6pbPkg"),
                        QStringLiteral("A mathematician and broadcaster takes you inside DeepMind's work, from "
                                       "AlphaFold to Gemini and agents.") },
                } },
            { QStringLiteral("applied"), QStringLiteral("For builders"),
                QStringLiteral("For engineers shipping AI: agents, evals, inference and the tools in between."),
                {
                    { 1674008350, QStringLiteral("Latent Space: The AI Engineer Podcast"),
                        QStringLiteral("swyx (Shawn Wang) & Alessio Fanelli"),
                        QStringLiteral("https://api.substack.com/feed/podcast/1084089.rss"),
                        QStringLiteral("The AI engineer's reference show: agents, inference, evals and tooling, with "
                                       "the people who build them.") },
                    { 1406537385, QStringLiteral("Practical AI"), QStringLiteral("Daniel Whitenack & Chris Benson"),
                        QStringLiteral("https://feeds.transistor.fm/practical-ai-machine-learning-data-science-llm"),
                        QStringLiteral("Two working practitioners on getting ML and LLM systems into production and "
                                       "keeping them there.") },
                    { 1669813431, QStringLiteral("The Cognitive Revolution"), QStringLiteral("Nathan Labenz"),
                        QStringLiteral("https://feeds.megaphone.fm/RINTP3108857801"),
                        QStringLiteral("Builder-minded interviews on what today's models can do and how teams put them "
                                       "to work, risks included.") },
                } },
            { QStringLiteral("business"), QStringLiteral("Builders & money"),
                QStringLiteral("Where the money goes in AI, told by the investors and founders placing the bets."),
                {
                    { 1668002688, QStringLiteral("No Priors"), QStringLiteral("Sarah Guo & Elad Gil"),
                        QStringLiteral("https://feeds.megaphone.fm/nopriors"),
                        QStringLiteral("Two AI investors press founders and lab leaders on markets, models and where "
                                       "the value lands.") },
                    { 842818711, QStringLiteral("The a16z Show"), QStringLiteral("Erik Torenberg and a16z partners"),
                        QStringLiteral("https://feeds.simplecast.com/JGE3yC0V"),
                        QStringLiteral("Andreessen Horowitz's flagship show on AI companies, infrastructure and the "
                                       "technology economy.") },
                    { 1522960417, QStringLiteral("Big Technology Podcast"), QStringLiteral("Alex Kantrowitz"),
                        QStringLiteral("https://feeds.megaphone.fm/LI3617121267"),
                        QStringLiteral(
                            "Interviews and weekly panels on the AI bets of the largest technology companies.") },
                    { 1011668648, QStringLiteral("Decoder with Nilay Patel"), QStringLiteral("Nilay Patel"),
                        QStringLiteral("https://feeds.megaphone.fm/recodedecode"),
                        QStringLiteral("CEO interviews about how companies are organised and how they decide what to "
                                       "do about AI.") },
                    { 1750736528, QStringLiteral("Training Data"),
                        QStringLiteral("Sonya Huang and Pat Grady (Sequoia Capital)"),
                        QStringLiteral("https://feeds.megaphone.fm/trainingdata"),
                        QStringLiteral("Sequoia partners talk with AI founders and researchers about products, "
                                       "research bets and markets.") },
                } },
            { QStringLiteral("safety"), QStringLiteral("Safety, alignment & what could go wrong"),
                QStringLiteral("Serious, technical listening on alignment, governance and the ways AI could go wrong."),
                {
                    { 1544393261, QStringLiteral("AXRP - the AI X-risk Research Podcast"),
                        QStringLiteral("Daniel Filan"), QStringLiteral("https://axrpodcast.libsyn.com/rss"),
                        QStringLiteral("Paper-by-paper interviews with alignment researchers on control, "
                                       "interpretability and evaluations.") },
                    { 1245002988, QStringLiteral("The 80,000 Hours Podcast"),
                        QStringLiteral("Rob Wiblin & Luisa Rodriguez"),
                        QStringLiteral("https://feeds.transistor.fm/80000-hours-podcast"),
                        QStringLiteral(
                            "Very long, carefully prepared interviews on AI risk, governance and careers in safety.") },
                    { 1170991978, QStringLiteral("Future of Life Institute Podcast"),
                        QStringLiteral("Gus Docker (Future of Life Institute)"),
                        QStringLiteral("https://feeds.transistor.fm/"
                                       "future-of-life-institute-podcast-4e4d1fa5-a878-4cb2-91be-91c3ce266dfd"),
                        QStringLiteral(
                            "Researchers and policy people on existential risk and how AI should be governed.") },
                    { 1698192712, QStringLiteral("LessWrong (30+ Karma)"), QStringLiteral("TYPE III AUDIO"),
                        QStringLiteral("https://feeds.type3.audio/lesswrong--30-karma.rss"),
                        QStringLiteral("Narrations of the LessWrong posts where much alignment and interpretability "
                                       "work is first argued out.") },
                } },
            { QStringLiteral("news"), QStringLiteral("Daily & weekly news"),
                QStringLiteral("Keep up without doom-scrolling: the AI news, read by people who follow the papers."),
                {
                    { 1502782720, QStringLiteral("Last Week in AI"), QStringLiteral("Andrey Kurenkov & Jeremie Harris"),
                        QStringLiteral("https://rss.art19.com/last-week-in-ai"),
                        QStringLiteral("A weekly, research-literate round-up of AI news, papers and policy.") },
                    { 1680633614, QStringLiteral("The AI Daily Brief"), QStringLiteral("Nathaniel Whittemore"),
                        QStringLiteral("https://anchor.fm/s/f7cac464/podcast/rss"),
                        QStringLiteral("The day's AI news plus one topic in depth, reliably every weekday.") },
                    { 1528594034, QStringLiteral("Hard Fork"), QStringLiteral("Kevin Roose & Casey Newton"),
                        QStringLiteral("https://feeds.simplecast.com/l2i9YnTd"),
                        QStringLiteral(
                            "The New York Times tech show, now mostly about AI companies, products and policy.") },
                } },
            { QStringLiteral("horizon"), QStringLiteral("The wide angle"),
                QStringLiteral("Thinkers outside the labs on what AI means for minds, work and society."),
                {
                    { 1406534739, QStringLiteral("Sean Carroll's Mindscape"), QStringLiteral("Sean Carroll"),
                        QStringLiteral("https://rss.libsyn.com/shows/604590/destinations/5264190.xml"),
                        QStringLiteral("A physicist's long conversations on science and philosophy, often turning to "
                                       "AI and minds.") },
                    { 135066958, QStringLiteral("EconTalk"), QStringLiteral("Russ Roberts"),
                        QStringLiteral("https://feeds.simplecast.com/wgl4xEgL"),
                        QStringLiteral("Economics conversations that keep coming back to AI's effects on work, "
                                       "knowledge and flourishing.") },
                    { 983795625, QStringLiteral("Conversations with Tyler"), QStringLiteral("Tyler Cowen"),
                        QStringLiteral("https://cowenconvos.libsyn.com/rss"),
                        QStringLiteral("Wide-ranging interviews by an economist with outspoken views on AI's economic "
                                       "and cultural impact.") },
                    { 733163012, QStringLiteral("Making Sense with Sam Harris"), QStringLiteral("Sam Harris"),
                        QStringLiteral("https://wakingup.libsyn.com/rss"),
                        QStringLiteral(
                            "Philosophy and public-affairs conversations with recurring episodes on AI risk.") },
                    { 1460030305, QStringLiteral("Your Undivided Attention"),
                        QStringLiteral("Tristan Harris & Aza Raskin"),
                        QStringLiteral("https://feeds.simplecast.com/rZ0cYk12"),
                        QStringLiteral(
                            "How AI and platform incentives reshape society, from the Center for Humane Technology.") },
                } },
        },
    };
    // The reference stays valid until static objects are destroyed at exit, so callers may keep it
    // rather than copy the catalogue. It is const because they all share this one instance; code
    // that wants a variant has to copy it first, and that copy then goes its own way.
    return canon;
}

// Walks clusters outside and shows inside, so an id's index is the sizes of the earlier clusters
// added up, plus its place in its own. For ai() the sizes are 5, 5, 5, 3, 5, 4, 3 and 5, which
// makes 35 ids: "applied" follows three clusters of five, so its first show, 1674008350, lands at
// index 15, and the last show, 1460030305, at index 34. Adding a show in the middle shifts the
// index of each id after it.
QList<qint64> CuratedCanon::allItunesIds() const
{
    // The element type matches CuratedShow::itunesId. The largest id in ai(), 1750736528, would
    // still fit a 32-bit int, whose limit is 2147483647, but a higher directory id might not, so
    // keep 64 bits along the whole path. A canon without clusters leaves this list empty.
    QList<qint64> ids;
    // Const references spare a copy of each cluster and show. As the method is const, the lists
    // are const too, and iterating them never makes QList detach; in a non-const method the same
    // loop could copy list data shared with another canon. A cluster without shows adds nothing
    // and leaves no gap. Nothing filters duplicates: a show placed in two clusters would be
    // returned twice, though the 35 ids in ai() all differ.
    for (const CuratedCluster &cluster : clusters)
        for (const CuratedShow &show : cluster.shows)
            ids.append(show.itunesId);
    // The caller gets a list of its own and may sort or trim it without touching the catalogue.
    // Cluster boundaries are gone from it, so finding an id's section again means searching
    // clusters. An id left at its default of 0 would be passed on like the others.
    return ids;
}

// Serves the QML property named clusters, which is declared as a QVariantList, while the C++
// member of the same name is a QList of CuratedCluster. C++ code can read the typed member
// directly and skip this conversion. Each property read comes through here and builds the list
// again, eight variants for ai(), so a script that loops over it does better to read it once into
// a variable. The property is CONSTANT and a gadget has no signals, so bindings are not told of
// later changes.
QVariantList CuratedCanon::clusterList() const
{
    // Entry i stands for clusters[i]: for ai(), index 0 is "zh-depth" and index 7 is "horizon".
    // Without clusters the result is an empty list rather than an undefined value, which a QML
    // view takes as a model with no rows.
    QVariantList list;
    // QVariant has no converting constructor for a custom gadget, so fromValue does the wrapping;
    // it records the value's type with it, and that is how QML finds the id, title, blurb and
    // shows properties on an entry. The shows are not converted here: showList does that when an
    // entry's own shows property is read, so clusters that nobody opens cost no second conversion.
    // Each variant holds a copy of the cluster, but Qt's strings and lists share their data until
    // written to, so the texts are not duplicated.
    for (const CuratedCluster &cluster : clusters)
        list.append(QVariant::fromValue(cluster));
    // The entries are copies, so the list stays usable after the canon it came from is gone, and
    // editing an entry leaves the catalogue as it was. A change to the clusters of a copied canon
    // shows up only in the next call.
    return list;
}
