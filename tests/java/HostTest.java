import com.pellmor.qz.AdController;
import com.pellmor.qz.BilingController;
import com.pellmor.qz.FacebookController;
import com.quillfen.cpp.AppActivity;
import com.quillfen.cpp.AppAudio;
import com.quillfen.cpp.AppRenderer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the game's native library in a real JVM and drives it as the host would: the
 * renderer's entries on this thread, the service callbacks from other threads. Checks that
 * the game's outgoing calls reach the Java methods, and that it draws with GL into the
 * context made current on this thread: the title screen's pixels go to DATA_DIR/title.rgba
 * (RGBA, rows from the top) for the driver to compare. Usage: HostTest LIBRARY DATA_DIR
 * EGL_HELPER. Exit status 0 when every check holds.
 */
public final class HostTest {
    private static int failures = 0;
    private static final int WIDTH = 1280, HEIGHT = 720;
    // The title screen has faded in and stands still after this many frames.
    private static final int SETTLED_FRAMES = 45;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static String why(String failure) {
        return failure == null ? "" : " (" + failure + ")";
    }

    private static void fromOtherThread(Runnable call) throws InterruptedException {
        Thread thread = new Thread(call);
        thread.start();
        thread.join();
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) AppRenderer.nativeRender();
    }

    private static synchronized List<Integer> social() {
        return List.copyOf(FacebookController.events);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[2]);
        String noContext = EglHelper.create(WIDTH, HEIGHT);
        check(noContext == null, "a GL context is current on this thread" + why(noContext));
        System.load(args[0]);
        AppActivity.nativeSetDataDir(args[1]);
        AppRenderer.nativeInit(WIDTH, HEIGHT);
        frames(3);
        int adCommands = AdController.commands.size();
        check(AdController.commands.equals(List.of(2, 0)),
                "the title screen preloads an interstitial, then a video");

        // Callbacks from another thread wait for the game's next frame.
        fromOtherThread(() -> AdController.adListener(1));
        check(social().isEmpty(), "a callback from another thread waits for the next frame");
        frames(1);
        check(social().equals(List.of(4)), "interstitial opened reaches sendFBEvent(4)");

        fromOtherThread(() -> {
            AdController.adListener(4);
            AdController.adListener(5);
            AdController.adListener(6);
            AdController.adListener(7);
            AdController.adListener(99);
        });
        frames(1);
        check(social().equals(List.of(4, 5, 6)), "video opened and finished: codes 5 and 6");

        fromOtherThread(() -> BilingController.cppCall(300));
        fromOtherThread(() -> BilingController.cppCall(0));
        frames(1);
        check(social().equals(List.of(4, 5, 6, 1)), "a 300-diamond purchase sends code 1");

        AppActivity.BuySuccess("002");
        AppActivity.BuySuccess(null);
        AppActivity.BuySuccess("001");
        frames(1);

        frames(SETTLED_FRAMES);
        byte[] title = EglHelper.readPixels(WIDTH, HEIGHT);
        Files.write(Path.of(args[1], "title.rgba"), title);

        // The context is lost with everything in it; the re-created surface keeps the
        // game (no second launch) and draws the same frame again.
        EglHelper.destroy();
        noContext = EglHelper.create(WIDTH, HEIGHT);
        check(noContext == null, "a new GL context is current" + why(noContext));
        AppRenderer.nativeInit(WIDTH, HEIGHT);
        frames(1);
        check(Arrays.equals(EglHelper.readPixels(WIDTH, HEIGHT), title),
                "the frame after a new context is the one before it");
        frames(1);
        check(AdController.commands.size() == adCommands, "a second init launches nothing");
        AppRenderer.nativeOnPause();
        AppRenderer.nativeOnResume();
        frames(1);
        check(BilingController.purchases.isEmpty(), "no purchase was started by the game");

        // The start button (design point (480, 85), exact fit) opens the lobby, whose
        // music reaches the host: one game frame of 44.1 kHz stereo per frame drawn.
        check(AppAudio.received().isEmpty(), "the title screen sends no sound");
        float startX = WIDTH / 2f, startY = HEIGHT - 85f * HEIGHT / 540f;
        AppRenderer.nativeTouchesBegin(0, startX, startY);
        AppRenderer.nativeTouchesEnd(0, startX, startY);
        frames(90);
        List<AppAudio.Chunk> heard = AppAudio.received();
        check(heard.size() >= 60 && heard.size() <= 90,
                "the lobby's music comes with every frame once it is shown: " + heard.size());
        check(heard.stream().allMatch(c -> c.sampleRate() == 44100 && c.channels() == 2
                        && c.frames() == 1470),
                "each frame brings 1/30 s of 44.1 kHz stereo PCM");
        check(heard.stream().filter(AppAudio.Chunk::audible).count() > heard.size() / 2,
                "the music is not silence");
        // A pause from the host's UI thread waits for the game's frame; then nothing comes.
        fromOtherThread(AppRenderer::nativeOnPause);
        int beforePause = AppAudio.received().size();
        frames(10);
        check(AppAudio.received().size() == beforePause, "paused: no sound reaches the host");
        fromOtherThread(AppRenderer::nativeOnResume);
        frames(10);
        check(AppAudio.received().size() == beforePause + 10, "resumed: the music comes again");
        EglHelper.destroy();
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
