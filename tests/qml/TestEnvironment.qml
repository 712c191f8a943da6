import Tuvo
import TuvoTest

// The view environment of the program over the fixture's real stores: what a page or shared view under
// test takes as `env`.
ViewEnvironment {
    store: Fixture.store
    downloads: Fixture.downloads
    transcribes: Fixture.transcribes
    updater: Fixture.updater
    taskCenter: Fixture.taskCenter
    modelContext: Fixture.modelContext
}
