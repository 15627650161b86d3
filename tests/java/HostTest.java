import com.pellmor.qz.AdController;
import com.pellmor.qz.BilingController;
import com.pellmor.qz.FacebookController;
import com.quillfen.cpp.AppActivity;
import com.quillfen.cpp.AppRenderer;
import java.util.List;

/**
 * Loads the game's native library in a real JVM and drives it as the host would: the
 * renderer's entries on this thread, the service callbacks from other threads. Checks that
 * the game's outgoing calls reach the Java methods. Usage: HostTest LIBRARY DATA_DIR.
 * Exit status 0 when every check holds.
 */
public final class HostTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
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
        System.load(args[0]);
        AppActivity.nativeSetDataDir(args[1]);
        AppRenderer.nativeInit(1280, 720);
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

        // A re-created surface keeps the game: no second launch.
        AppRenderer.nativeInit(1280, 720);
        frames(2);
        check(AdController.commands.size() == adCommands, "a second init launches nothing");
        AppRenderer.nativeOnPause();
        AppRenderer.nativeOnResume();
        frames(1);
        check(BilingController.purchases.isEmpty(), "no purchase was started by the game");
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
